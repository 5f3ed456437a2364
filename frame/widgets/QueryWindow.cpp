/*
 * Builds a query window: a filter chooser, one or two filter inputs that the subclass picks per
 * filter, a run button, a report button and extra buttons anchored to the right edge, and a grid
 * fed by a paged query model. Subclasses supply showFilterControls and filterQuery. initialize
 * selects the first filter, shows its inputs and runs it. Running asks the subclass for the
 * current filter's statement, loads the first page and then reapplies the column settings, showing
 * any DbError as a message. placeControls runs on every resize and every added button: it
 * stretches the grid below gridTopMargin and re-anchors the right-aligned buttons.
 */
#include "QueryWindow.h"

#include "ButtonRow.h"
#include "PagedGrid.h"
#include "WindowOpener.h"

#include "frame/DbError.h"
#include "frame/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
constexpr int RowHeight = queryrows::Height;
// The first row sits at y 4 and the second at 4 + (44 + 6) = 54.
constexpr int FirstRow = queryrows::top(0);
constexpr int SecondRow = queryrows::top(1);
constexpr int ButtonWidth = 111;
// Also the width of the number box, which shares the first date's place.
constexpr int DateWidth = 150;
} // namespace

QueryWindow::QueryWindow(const QSqlDatabase &db, Options options, QWidget *parent)
    : QWidget(parent), m_db(db), m_options(std::move(options))
{
    setObjectName(m_options.objectName);
    setWindowTitle(m_options.caption);
    // Gives every control the shared row height, so only x, y and width differ per call.
    auto place = [this](QWidget *w, int x, int y, int width) {
        w->setGeometry(x, y, width, RowHeight);
        return w;
    };
    auto *see = new QLabel(u"Ver:"_s, this);
    see->setObjectName(u"lblVer"_s);
    place(see, 8, FirstRow, 36);
    m_filter = new QComboBox(this);
    m_filter->setObjectName(u"cbxFiltro"_s);
    m_filter->addItems(m_options.filters);
    place(m_filter, 44, FirstRow, 140);
    // A window without choices places its own inputs there.
    see->setBuddy(m_filter);
    // With an empty filter list the combo keeps index -1, which is then what showFilterControls
    // and filterQuery receive.
    see->setVisible(!m_options.filters.isEmpty());
    m_filter->setVisible(!m_options.filters.isEmpty());
    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"lblBuscar1"_s);
    place(m_label1, 192, FirstRow, 90);
    m_number = new QSpinBox(this);
    m_number->setObjectName(m_options.numberName);
    // The number box and the first date occupy the same rectangle. Both helpers rebind lblBuscar1,
    // so a filter shows one or the other.
    place(m_number, 282, FirstRow, DateWidth);
    m_date1 = new QDateEdit(this);
    m_date1->setObjectName(u"dtpBuscar1"_s);
    m_date1->setCalendarPopup(true);
    place(m_date1, 282, FirstRow, DateWidth);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(u"lblBuscar2"_s);
    place(m_label2, 440, FirstRow, 60);
    m_date2 = new QDateEdit(this);
    m_date2->setObjectName(u"dtpBuscar2"_s);
    m_date2->setCalendarPopup(true);
    place(m_date2, 500, FirstRow, DateWidth);
    m_run = new QPushButton(u"&Filtrar"_s, this);
    m_run->setObjectName(u"cmdFiltrar"_s);
    place(m_run, 8, SecondRow, 126);
    // addButton already calls placeControls here, while the grid and the close button are still
    // null.
    m_report =
        addButton(u"cmdGenerarReporte"_s, u"&Generar Reporte"_s, m_options.reportButtonOffset);
    // A finger closes the window here rather than at the title bar's small box.
    m_close = new QPushButton(u"Ce&rrar"_s, this);
    m_close->setObjectName(u"cmdCerrar"_s);
    // Only sized here; placeControls puts it on the first row with the report button's offset, so
    // it lines up above that button.
    m_close->resize(ButtonWidth, RowHeight);
    connect(m_close, &QPushButton::clicked, this, [this] { closeWindowOf(this); });

    m_model = new PagedQueryModel(this);
    // Errors the model reports by signal, outside runFilter's try block, reach the user here.
    connect(m_model, &PagedQueryModel::fetchFailed, this,
            [this](const QString &text) { Messages::error(this, text); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(m_options.gridName);
    setUpGrid(*m_grid);
    new PagedGrid(m_grid, m_model);

    // activated fires only on a user's choice, not on setCurrentIndex, so initialize calls
    // showChosenFilter itself.
    connect(m_filter, &QComboBox::activated, this, &QueryWindow::showChosenFilter);
    connect(m_run, &QPushButton::clicked, this, &QueryWindow::runFilter);
    connect(m_report, &QPushButton::clicked, this, &QueryWindow::generateReport);
    // All filter inputs start hidden until initialize shows the first filter's.
    hideFilterControls();
    resize(780, 400);
    setMinimumSize(780, 300);
}

QPushButton *QueryWindow::addButton(const QString &objectName, const QString &text, int rightOffset)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->resize(ButtonWidth, RowHeight);
    // The button is placed at once, so one added after construction appears without waiting for a
    // resize.
    m_buttons.append({button, rightOffset});
    placeControls();
    return button;
}

// The order matters: select the first filter, show its inputs, then run it with them.
void QueryWindow::initialize()
{
    m_filter->setCurrentIndex(0);
    showChosenFilter();
    runFilter();
}

void QueryWindow::hideFilterControls()
{
    for (QWidget *w : {static_cast<QWidget *>(m_label1), static_cast<QWidget *>(m_label2),
                       static_cast<QWidget *>(m_number), static_cast<QWidget *>(m_date1),
                       static_cast<QWidget *>(m_date2)})
        w->hide();
}

void QueryWindow::showChosenFilter()
{
    // Hiding everything first keeps the previous filter's inputs from staying on screen.
    hideFilterControls();
    showFilterControls(m_filter->currentIndex());
}

void QueryWindow::showNumber(const QString &label, int minimum, int maximum, int value)
{
    m_label1->setText(label);
    m_label1->setBuddy(m_number);
    m_number->setRange(minimum, maximum);
    m_number->setValue(value);
    m_label1->show();
    m_number->show();
}

void QueryWindow::showDate(const QString &label, const QDate &date)
{
    m_label1->setText(label);
    m_label1->setBuddy(m_date1);
    m_date1->setDate(date);
    m_label1->show();
    m_date1->show();
}

void QueryWindow::showDateRange(const QString &fromLabel, const QString &toLabel, const QDate &from,
                                const QDate &to)
{
    // The first date pair reuses showDate, so lblBuscar1 and dtpBuscar1 hold the start of the
    // range.
    showDate(fromLabel, from);
    m_label2->setText(toLabel);
    m_label2->setBuddy(m_date2);
    m_date2->setDate(to);
    m_label2->show();
    m_date2->show();
}

void QueryWindow::runFilter()
{
    const FilterQuery query = filterQuery(m_filter->currentIndex());
    try {
        m_model->setStatement(m_db, query.pages());
        m_model->loadFirst();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        // On failure the grid keeps its previous column settings.
        return;
    }
    // Column settings are applied after every successful load.
    showColumns(*m_grid, *m_model, m_options.columns);
}

int QueryWindow::rowCount() const
{
    // Counts only the rows loaded so far, which can be fewer than the statement matches.
    return m_model->rowCount();
}

void QueryWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void QueryWindow::placeControls()
{
    const int top = m_options.gridTopMargin;
    // Null checks cover calls from addButton during construction. With the default margin
    // gridTopBelow(2) = 54 + 50 + 4 = 108, a 400-high window gets a 292-high grid, and a window
    // shorter than the margin gets height 0.
    if (m_grid)
        m_grid->setGeometry(0, top, width(), std::max(0, height() - top));
    placeRightAnchored(m_buttons, width(), SecondRow);
    if (m_close)
        placeRightAnchored({{m_close, m_options.reportButtonOffset}}, width(), FirstRow);
}

} // namespace quendra
