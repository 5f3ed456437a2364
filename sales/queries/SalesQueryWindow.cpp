/*
 * Shows one sales query on top of the generic QueryWindow, shaped by a SalesQueryDef. The
 * constructor adds the def's extra inputs (a groups table, a telephone, read-only boxes), shows
 * its choices or fixed dates, and filters at once if the def asks. "&Filtrar" is rerouted to
 * filter(). filter() gathers input(), runs def.query, keeps the input and result, and calls
 * showResult(). showResult() fills either this window's own ResultRowsModel from a held view or
 * the base class's paged model from the returned list, then fills the boxes. generateReport()
 * prints from the kept result, adding report-only views queried with the last filtered input.
 */
#include "SalesQueryWindow.h"

#include "ResultRowsModel.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/Money.h"
#include "frame/report/QueryRowSource.h"
#include "frame/report/ReportError.h"
#include "frame/report/ReportRun.h"
#include "frame/widgets/MoneyColumnDelegate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr int RowHeight = queryrows::Height;
constexpr int FirstRow = queryrows::top(0);
constexpr int SecondRow = queryrows::top(1);

// Each choice's text becomes an entry of the filter combo box in the same order, so a combo index
// is also an index into def.choices.
QueryWindow::Options windowOptions(const SalesQueryDef &def)
{
    QueryWindow::Options o;
    o.objectName = def.objectName;
    o.caption = def.caption;
    for (const SalesChoice &c : def.choices)
        o.filters << c.text;
    o.gridName = def.gridName;
    o.columns = def.columns;
    o.numberName = u"speBuscar1"_s;
    o.gridTopMargin = def.gridTopMargin;
    o.reportButtonOffset = def.reportButtonOffset;
    return o;
}

} // namespace

SalesQueryWindow::SalesQueryWindow(MainWindowBase &main, SalesQueryDef def, QWidget *parent)
    : QueryWindow(main.database(), windowOptions(def), parent), m_main(main), m_def(std::move(def))
{
    dtpBuscar1()->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtpBuscar2()->setDisplayFormat(u"dd/MM/yyyy"_s);
    // The base handler is dropped so that one click runs only filter(), which calls runFilter
    // itself when there is a list to show.
    disconnect(cmdFiltrar(), &QPushButton::clicked, this, &QueryWindow::runFilter);
    connect(cmdFiltrar(), &QPushButton::clicked, this, &SalesQueryWindow::filter);
    // Sums in local currency are the program's own: the grid holds them.
    if (!m_def.gridView.isEmpty()) {
        // A held grid view needs a model of its own. columnOf turns each money column name into
        // its position in the grid for the delegate.
        m_rows = new ResultRowsModel(m_def.columns, this);
        grid()->setModel(m_rows);
        QList<int> money;
        for (const QString &column : m_def.moneyColumns)
            money << m_rows->columnOf(column);
        MoneyColumnDelegate::apply(*grid(), money);
    }
    // With no columns the grid is hidden, as in periodSales, whose figures go into boxes instead.
    grid()->setVisible(!m_def.columns.isEmpty());
    cmdGenerarReporte()->setVisible(!m_def.reportFiles.isEmpty());
    if (m_def.groups)
        addGroups();
    if (m_def.phone)
        addPhone();
    addBoxes();
    if (m_def.size.isValid())
        resize(m_def.size);
    // Without choices, the fixed dates start at today. A def with no second label shows a single
    // date.
    if (m_def.choices.isEmpty()) {
        const QDate today = Clock::today();
        if (m_def.secondDateLabel.isEmpty())
            showDate(m_def.dateLabel, today);
        else
            showDateRange(m_def.dateLabel, m_def.secondDateLabel, today, today);
    } else {
        // Index 0 is selected so the first choice's inputs show before anything is filtered.
        cbxFiltro()->setCurrentIndex(0);
        showChosenFilter();
    }
    // This runs after every input exists. resizeEvent repeats it because the groups table's width
    // depends on the window's width.
    placeInputs();
    if (m_def.filterAtOpening)
        filter();
}

void SalesQueryWindow::addGroups()
{
    m_groupsLabel = new QLabel(u"Grupos:"_s, this);
    m_groups = new QTableView(this);
    m_groupsLabel->setBuddy(m_groups);
    m_groups->setObjectName(u"grdGrupos"_s);
    setUpGrid(*m_groups);
    m_groupList = new QSqlQueryModel(this);
    // If the groups fail to load, the error is shown, but the window still opens with an empty
    // groups table.
    try {
        loadModel(*m_groupList, database(),
                  u"SELECT ID_GPD, NOM_GPD FROM DAT_GPD ORDER BY NOM_GPD, ID_GPD"_s);
        fetchAll(*m_groupList);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    m_groups->setModel(m_groupList);
    showColumns(*m_groups, *m_groupList, {{u"ID_GPD"_s, u"ID#"_s}, {u"NOM_GPD"_s, u"Nombre"_s}});
    // The first group in name order is preselected so that input() has a group. With no rows, the
    // group stays 0.
    if (m_groupList->rowCount() > 0)
        chooseGroup(m_groupList->record(0).value(0).toInt());
}

void SalesQueryWindow::addPhone()
{
    m_phoneLabel = new QLabel(u"Telefono:"_s, this);
    m_phone = new QLineEdit(this);
    m_phoneLabel->setBuddy(m_phone);
    m_phone->setObjectName(u"txtTelefono"_s);
    m_phone->setInputMask(u"(999)999-9999;_"_s);
}

void SalesQueryWindow::addBoxes()
{
    for (const SalesBox &b : m_def.boxes) {
        auto *label = new QLabel(b.label, this);
        auto *box = new QLineEdit(this);
        box->setObjectName(b.objectName);
        box->setReadOnly(true);
        // Money boxes are right-aligned, like the money columns in the grid.
        if (m_def.moneyColumns.contains(b.column))
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(box);
        // Boxes are kept in def.boxes order. showResult relies on this to pair box i with
        // def.boxes[i].
        m_boxes.append({label, box});
    }
}

void SalesQueryWindow::placeInputs()
{
    // The date inputs are placed here only for fixed dates. With choices, their place is left to
    // the base window.
    if (m_def.choices.isEmpty()) {
        lblBuscar1()->setGeometry(8, FirstRow, 96, RowHeight);
        dtpBuscar1()->setGeometry(104, FirstRow, 150, RowHeight);
        lblBuscar2()->setGeometry(262, FirstRow, 84, RowHeight);
        dtpBuscar2()->setGeometry(346, FirstRow, 150, RowHeight);
    }
    if (m_phone) {
        // The telephone takes the same spot as the second date.
        m_phoneLabel->setGeometry(262, FirstRow, 84, RowHeight);
        m_phone->setGeometry(346, FirstRow, 170, RowHeight);
    }
    if (m_groups) {
        const int left = 510;
        m_groupsLabel->setGeometry(left, FirstRow, 64, RowHeight);
        // The width reaches 150 px short of the right edge but never drops below 180. For example,
        // a width of 900 gives 900-510-64-150 = 176, so 180 is used. The height ends 4 px above
        // the grid.
        m_groups->setGeometry(left + 64, FirstRow, std::max(180, width() - left - 64 - 150),
                              m_def.gridTopMargin - FirstRow - 4);
    }
    // Beside "&Filtrar" above a grid; one under the other without one.
    int x = 116;
    int y = SecondRow + RowHeight + 8;
    for (const auto &[label, box] : m_boxes) {
        if (m_def.columns.isEmpty()) {
            label->setGeometry(8, y, 140, RowHeight);
            box->setGeometry(148, y, 220, RowHeight);
            y += RowHeight + 6;
        } else {
            label->setGeometry(x, SecondRow, 70, RowHeight);
            box->setGeometry(x + 70, SecondRow, 300, RowHeight);
            // Boxes side by side step 378 px each: a 70 px label, a 300 px box and an 8 px gap.
            x += 70 + 300 + 8;
        }
    }
}

void SalesQueryWindow::resizeEvent(QResizeEvent *event)
{
    QueryWindow::resizeEvent(event);
    placeInputs();
}

void SalesQueryWindow::showFilterControls(int index)
{
    // Indexes outside the choices, such as -1 from an emptied combo, change nothing.
    if (index < 0 || index >= m_def.choices.size())
        return;
    const SalesChoice &c = m_def.choices.at(index);
    const QDate today = Clock::today();
    switch (c.kind) {
    case SalesChoice::Kind::Number:
        // Customer numbers run from 1 to 999999999 and start at 1.
        showNumber(c.label, 1, 999999999, 1);
        break;
    case SalesChoice::Kind::Day:
        showDate(c.label, today);
        break;
    case SalesChoice::Kind::Range:
        showDateRange(c.label, c.secondLabel, today, today);
        break;
    case SalesChoice::Kind::All:
        break;
    }
}

SalesQueryInput SalesQueryWindow::input() const
{
    SalesQueryInput in;
    // Without choices, the def's second label decides whether there are two dates. With choices,
    // only a Range choice reads the second date.
    bool twoDates = !m_def.secondDateLabel.isEmpty();
    if (!m_def.choices.isEmpty()) {
        // A current index of -1 (nothing selected) counts as the first choice.
        in.choice = std::max(0, cbxFiltro()->currentIndex());
        twoDates = m_def.choices.value(in.choice).kind == SalesChoice::Kind::Range;
    }
    in.number = numberField()->value();
    const QDate first = dtpBuscar1()->date();
    // With one date, from and to both take it. With two, the smaller becomes from; for example,
    // picking the 5th and then the 2nd gives from the 2nd, to the 5th.
    const QDate second = twoDates ? dtpBuscar2()->date() : first;
    in.from = std::min(first, second);
    in.to = std::max(first, second);
    // With no current row, group stays 0. Otherwise the group is that row's first column, ID_GPD.
    if (m_groups && m_groups->currentIndex().isValid())
        in.group = m_groupList->record(m_groups->currentIndex().row()).value(0).toInt();
    if (m_phone)
        in.phone = m_phone->text();
    return in;
}

bool SalesQueryWindow::chooseGroup(int groupId)
{
    if (!m_groups)
        return false;
    for (int row = 0; row < m_groupList->rowCount(); ++row) {
        if (m_groupList->record(row).value(0).toInt() == groupId) {
            // The name cell becomes current and the row is selected, so input() reads this group.
            m_groups->setCurrentIndex(m_groupList->index(row, 1));
            m_groups->selectRow(row);
            return true;
        }
    }
    return false;
}

QueryWindow::FilterQuery SalesQueryWindow::filterQuery(int index) const
{
    // Every choice gets the list from the last successful filter, since that query already took
    // the choice into account.
    Q_UNUSED(index)
    return m_result.list;
}

QList<QVariantMap> SalesQueryWindow::gridRows() const
{
    return m_rows ? m_rows->rows() : QList<QVariantMap>();
}

QLineEdit *SalesQueryWindow::box(const QString &objectName) const
{
    for (const auto &[label, box] : m_boxes) {
        if (box->objectName() == objectName)
            return box;
    }
    return nullptr;
}

void SalesQueryWindow::filter()
{
    const SalesQueryInput in = input();
    // Dates entered in reverse order are swapped, where the user sees them too.
    if (in.from != in.to && dtpBuscar1()->date() == in.to) {
        dtpBuscar1()->setDate(in.from);
        dtpBuscar2()->setDate(in.to);
    }
    SalesQueryResult result;
    try {
        // On DbError nothing is kept: the previous input, result and display all stay as they
        // were.
        result = m_def.query(database(), in);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // The input is kept only after a successful query, so reports use the input that produced the
    // rows on screen.
    m_input = in;
    m_result = std::move(result);
    showResult();
    // An error carried in the result is shown after the result, which may be empty, has been
    // applied.
    if (!m_result.error.isEmpty())
        Messages::error(this, m_result.error);
}

void SalesQueryWindow::showResult()
{
    if (m_rows) {
        m_rows->setRows(m_result.views.value(m_def.gridView));
        // Columns are fitted to their content, then capped at MaxGridColumnWidth.
        grid()->resizeColumnsToContents();
        for (int c = 0; c < m_rows->columnCount(); ++c)
            grid()->setColumnWidth(c, std::min(grid()->columnWidth(c), MaxGridColumnWidth));
    } else if (!m_def.columns.isEmpty()) {
        if (m_result.list.sql.isEmpty()) {
            // An empty statement clears the base model instead of running it.
            model()->setStatement(database(), {});
        } else {
            // runFilter reads m_result.list through filterQuery. The money columns are looked up
            // after the run, since only then does the model's record hold the list's columns.
            runFilter();
            QList<int> money;
            for (const QString &column : m_def.moneyColumns)
                money << model()->record().indexOf(column);
            MoneyColumnDelegate::apply(*grid(), money);
        }
    }
    for (int i = 0; i < m_boxes.size(); ++i) {
        const SalesBox &b = m_def.boxes.at(i);
        // The value comes from the first row of the box's view. A missing view, row or column
        // gives a null value, and the box is emptied.
        const QVariant value = m_result.views.value(b.view).value(0).value(b.column);
        m_boxes.at(i).second->setText(value.isNull() ? QString()
                                      : m_def.moneyColumns.contains(b.column)
                                          ? Money::fromVariant(value).toDisplayString()
                                          : value.toString());
    }
}

SalesViews SalesQueryWindow::reportViews() const
{
    SalesViews views = m_result.views;
    // Report-only views are queried now with m_input, so they match the last filter. Inserting
    // them replaces any held view of the same name.
    if (m_def.reportQuery)
        views.insert(m_def.reportQuery(database(), m_input));
    return views;
}

void SalesQueryWindow::generateReport()
{
    // Cleared first, so a run that is skipped or fails leaves no earlier path behind.
    m_lastPdf.clear();
    if (m_def.reportFiles.isEmpty())
        return;
    // With one file there is no question and the first file prints. With two, Yes prints the first
    // and No the second.
    const bool general = m_def.reportFiles.size() < 2 ||
                         Messages::confirm(this, u"Quiere imprimir reporte Generalizado?"_s);
    ReportRun report(m_main.Wdir, m_main.context().settings);
    report.setParentWidget(this);
    report.setProjectFile(m_def.reportFiles.at(general ? 0 : 1));
    if (!m_result.list.sql.isEmpty()) {
        // The report reads the whole list itself; the grid holds what is in view.
        const PageStatement::Statement all = m_result.list.pages().all();
        report.addView(m_result.listView,
                       std::make_shared<QueryRowSource>(database(), all.sql, all.binds),
                       m_def.moneyColumns);
    }
    try {
        // reportViews can throw DbError, which is caught below together with the report's own
        // errors.
        const SalesViews views = reportViews();
        for (auto it = views.cbegin(); it != views.cend(); ++it)
            report.addView(it.key(), it.value(), m_def.moneyColumns);
        // Every report also gets the company rows, under the view name DAT_CMP.
        QSqlQuery company = run(database(), u"SELECT * FROM DAT_CMP ORDER BY ID_CMP"_s);
        report.addView(u"DAT_CMP"_s, company);
        report.execute();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    } catch (const ReportError &e) {
        Messages::error(this, e.message());
    }
    // Read whether or not execute succeeded.
    m_lastPdf = report.archivedPdf();
}

} // namespace quendra
