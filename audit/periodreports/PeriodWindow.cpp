/*
 * Base window for period queries. It lays out one or two date edits, a filter button, a close
 * button, report buttons and a grid with an optional side view, and turns the dates into a Period
 * for the subclass's load. filter records the period only after load succeeds, so print always
 * works on the last period that loaded without error. Each report button calls printReport with
 * its index, which keeps whatever print returns. placeControls recomputes the layout on every
 * resize and whenever a report button or side view is added.
 */
#include "PeriodWindow.h"

#include "frame/Clock.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/widgets/ButtonRow.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/QueryWindow.h"
#include "frame/widgets/WindowOpener.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
constexpr int RowHeight = queryrows::Height;
constexpr int FirstRow = queryrows::top(0);
constexpr int SecondRow = queryrows::top(1);
constexpr int GridTop = queryrows::gridTopBelow(2);
constexpr int ReportButtonWidth = 111;
} // namespace

// The period starts as today, so period() has a value before the first filter runs.
PeriodWindow::PeriodWindow(MainWindowBase &main, const Options &options, QWidget *parent)
    : QWidget(parent), m_main(main), m_period(Period::day(Clock::today()))
{
    setObjectName(options.objectName);
    setWindowTitle(options.caption);
    const QDate today = Clock::today();
    auto dateEdit = [this, &today](const QString &name) {
        auto *edit = new QDateEdit(today, this);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return edit;
    };
    // With a single date m_last stays null, and filter relies on that to build a one-day period.
    if (options.singleDate) {
        m_firstLabel = new QLabel(u"Fecha:"_s, this);
        m_first = dateEdit(u"dtpFecha"_s);
    } else {
        m_firstLabel = new QLabel(u"Fch. Inicio:"_s, this);
        m_first = dateEdit(u"dtpFechaIni"_s);
        m_lastLabel = new QLabel(u"Fch. Fin:"_s, this);
        m_last = dateEdit(u"dtpFechaFin"_s);
        m_lastLabel->setGeometry(256, FirstRow, 76, RowHeight);
        m_last->setGeometry(332, FirstRow, 150, RowHeight);
        m_lastLabel->setBuddy(m_last);
    }
    m_firstLabel->setGeometry(8, FirstRow, 96, RowHeight);
    m_first->setGeometry(104, FirstRow, 150, RowHeight);
    m_firstLabel->setBuddy(m_first);
    m_run = new QPushButton(u"&Filtrar"_s, this);
    m_run->setObjectName(u"cmdFiltrar"_s);
    m_run->setGeometry(8, SecondRow, 100, RowHeight);
    connect(m_run, &QPushButton::clicked, this, &PeriodWindow::filter);
    // A finger closes the window here rather than at the title bar's small box.
    m_close = new QPushButton(u"Ce&rrar"_s, this);
    m_close->setObjectName(u"cmdCerrar"_s);
    m_close->resize(ReportButtonWidth, RowHeight);
    connect(m_close, &QPushButton::clicked, this, [this] { closeWindowOf(this); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(options.gridName);
    setUpGrid(*m_grid);
    resize(640, 380);
    setMinimumSize(480, 240);
}

QPushButton *PeriodWindow::addReportButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->resize(ReportButtonWidth, RowHeight);
    // The index is the button's position in m_reports. Subclasses add buttons in the order of
    // their reports, so print(index) picks the matching report.
    const int index = int(m_reports.size());
    m_reports << button;
    connect(button, &QPushButton::clicked, this, [this, index] { printReport(index); });
    placeControls();
    return button;
}

void PeriodWindow::setSideView(QWidget *view)
{
    m_side = view;
    m_side->setParent(this);
    placeControls();
}

void PeriodWindow::initialize()
{
    // Subclasses call this at the end of their own constructor, once their models exist, because
    // the first filter calls their load.
    filter();
}

void PeriodWindow::filter()
{
    const Period p =
        m_last ? Period::between(m_first->date(), m_last->date()) : Period::day(m_first->date());
    try {
        load(p);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // After a DbError the message is shown and m_period keeps the previous period.
    m_period = p;
}

void PeriodWindow::printReport(int index)
{
    m_lastPdf.clear();
    // Holds what print returns, which is empty when the print failed.
    m_lastPdf = print(index);
}

void PeriodWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void PeriodWindow::placeControls()
{
    // Clamped at 0 so a window shorter than the grid's top gets an empty grid rather than a
    // negative height.
    const int gridHeight = std::max(0, height() - GridTop);
    if (m_side) {
        // The main grid takes 11/20 of the width and the side view takes the rest. For example, a
        // width of 640 gives 352 and 288.
        const int gridWidth = width() * 11 / 20;
        m_grid->setGeometry(0, GridTop, gridWidth, gridHeight);
        m_side->setGeometry(gridWidth, GridTop, width() - gridWidth, gridHeight);
    } else {
        m_grid->setGeometry(0, GridTop, width(), gridHeight);
    }
    QList<QPair<QPushButton *, int>> buttons;
    // Buttons are walked from last to first. The last button gets offset 121, and each earlier one
    // adds the following button's hint width plus 16. For example, two buttons 100 wide get
    // offsets 237 and 121.
    int offset = 121;
    for (auto it = m_reports.crbegin(); it != m_reports.crend(); ++it) {
        buttons.prepend({*it, offset});
        offset += (*it)->sizeHint().width() + 16;
    }
    placeRightAnchored(buttons, width(), SecondRow);
    // The close button sits on the first row with the same offset of 121 as the last report
    // button.
    if (m_close)
        placeRightAnchored({{m_close, 121}}, width(), FirstRow);
}

} // namespace quendra
