#include "QueryWindow.h"

#include "ButtonRow.h"
#include "PagedGrid.h"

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
constexpr int RowHeight = 32;
constexpr int FirstRow = 4;
constexpr int SecondRow = 38;
constexpr int ButtonWidth = 111;
} // namespace

QueryWindow::QueryWindow(const QSqlDatabase &db, Options options, QWidget *parent)
    : QWidget(parent), m_db(db), m_options(std::move(options))
{
    setObjectName(m_options.objectName);
    setWindowTitle(m_options.caption);
    // Two rows of controls must fit above the grid of the resize rule.
    setStyleSheet(u"QPushButton, QComboBox, QSpinBox, QDateEdit { min-height: 26px; "
                  u"min-width: 30px; padding: 1px 4px; }"_s);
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
    see->setVisible(!m_options.filters.isEmpty());
    m_filter->setVisible(!m_options.filters.isEmpty());
    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"lblBuscar1"_s);
    place(m_label1, 192, FirstRow, 90);
    m_number = new QSpinBox(this);
    m_number->setObjectName(m_options.numberName);
    place(m_number, 282, FirstRow, 120);
    m_date1 = new QDateEdit(this);
    m_date1->setObjectName(u"dtpBuscar1"_s);
    m_date1->setCalendarPopup(true);
    place(m_date1, 282, FirstRow, 120);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(u"lblBuscar2"_s);
    place(m_label2, 410, FirstRow, 60);
    m_date2 = new QDateEdit(this);
    m_date2->setObjectName(u"dtpBuscar2"_s);
    m_date2->setCalendarPopup(true);
    place(m_date2, 470, FirstRow, 120);
    m_run = new QPushButton(u"&Filtrar"_s, this);
    m_run->setObjectName(u"cmdFiltrar"_s);
    place(m_run, 8, SecondRow, 100);
    m_report =
        addButton(u"cmdGenerarReporte"_s, u"&Generar Reporte"_s, m_options.reportButtonOffset);

    m_model = new PagedQueryModel(this);
    connect(m_model, &PagedQueryModel::fetchFailed, this,
            [this](const QString &text) { Messages::error(this, text); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(m_options.gridName);
    setUpGrid(*m_grid);
    new PagedGrid(m_grid, m_model);

    connect(m_filter, &QComboBox::activated, this, &QueryWindow::showChosenFilter);
    connect(m_run, &QPushButton::clicked, this, &QueryWindow::runFilter);
    connect(m_report, &QPushButton::clicked, this, &QueryWindow::generateReport);
    hideFilterControls();
    resize(609, 355);
    setMinimumSize(615 - 6, 300 - 26);
}

QPushButton *QueryWindow::addButton(const QString &objectName, const QString &text, int rightOffset)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->resize(ButtonWidth, RowHeight);
    m_buttons.append({button, rightOffset});
    placeControls();
    return button;
}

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
    hideFilterControls();
    showFilterControls(m_filter->currentIndex());
}

void QueryWindow::showNumber(const QString &label, int minimum, int maximum, int value)
{
    m_label1->setText(label);
    m_number->setRange(minimum, maximum);
    m_number->setValue(value);
    m_label1->show();
    m_number->show();
}

void QueryWindow::showDate(const QString &label, const QDate &date)
{
    m_label1->setText(label);
    m_date1->setDate(date);
    m_label1->show();
    m_date1->show();
}

void QueryWindow::showDateRange(const QString &fromLabel, const QString &toLabel, const QDate &from,
                                const QDate &to)
{
    showDate(fromLabel, from);
    m_label2->setText(toLabel);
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
        return;
    }
    showColumns(*m_grid, *m_model, m_options.columns);
}

int QueryWindow::rowCount() const
{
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
    if (m_grid)
        m_grid->setGeometry(0, top, width(), std::max(0, height() - top));
    placeRightAnchored(m_buttons, width(), SecondRow);
}

} // namespace quendra
