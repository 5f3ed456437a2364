/*
 * Runs every filter window from one FilterWindowDef. The constructor adds the optional
 * "Organizar:" combo, routes "&Filtrar" to filter() instead of the base runFilter, and filters
 * once. filter() first computes the period the report prints, then stores the choice's condition
 * in m_applied and lets the base window read the grid through filterQuery(). The detail and
 * summary statements reuse m_applied, so they match the last filter. generateReport can filter
 * again first, then picks the detail or summary file by "Organizar:".
 */
#include "FilterQueryWindow.h"

#include "common/AuditReport.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/MoneyColumnDelegate.h"
#include "invoicing/LocalSums.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QueryWindow::Options windowOptions(const FilterWindowDef &def)
{
    QueryWindow::Options o;
    o.objectName = def.objectName;
    o.caption = def.caption;
    o.filters = {u"Todos"_s};
    for (const FilterChoice &c : def.choices)
        o.filters << c.text;
    o.gridName = def.gridName;
    o.columns = def.columns;
    o.numberName = u"speBuscar1"_s;
    o.gridTopMargin = queryrows::gridTopBelow(2);
    o.reportButtonOffset = 121;
    return o;
}

QString where(const QString &condition)
{
    // An empty condition adds no WHERE, so the select runs unfiltered.
    return condition.isEmpty() ? QString() : u" WHERE "_s + condition;
}

} // namespace

FilterQueryWindow::FilterQueryWindow(MainWindowBase &main, FilterWindowDef def, QWidget *parent)
    : QueryWindow(main.database(), windowOptions(def), parent), m_main(main), m_def(std::move(def)),
      m_period(Period::day(Clock::today()))
{
    if (!m_def.organize.isEmpty()) {
        m_organizeLabel = new QLabel(u"Organizar:"_s, this);
        m_organizeLabel->setGeometry(142, queryrows::top(1), 90, queryrows::Height);
        m_organize = new QComboBox(this);
        m_organize->setObjectName(u"cbxOrganizar"_s);
        m_organize->addItems(m_def.organize);
        m_organizeLabel->setBuddy(m_organize);
        m_organize->setGeometry(232, queryrows::top(1), 140, queryrows::Height);
    }
    dtpBuscar1()->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtpBuscar2()->setDisplayFormat(u"dd/MM/yyyy"_s);
    // Every click now goes through filter(), which sets the period and m_applied before the rows
    // are read.
    disconnect(cmdFiltrar(), &QPushButton::clicked, this, &QueryWindow::runFilter);
    connect(cmdFiltrar(), &QPushButton::clicked, this, &FilterQueryWindow::filter);
    if (m_def.filterOnChoice) {
        // activated fires only on the user's picks, so the setCurrentIndex(0) below does not
        // trigger a filter.
        connect(cbxFiltro(), &QComboBox::activated, this, &FilterQueryWindow::filter);
        if (m_organize)
            connect(m_organize, &QComboBox::activated, this, &FilterQueryWindow::filter);
    }
    cbxFiltro()->setCurrentIndex(0);
    showChosenFilter();
    filter();
}

const FilterChoice *FilterQueryWindow::choice(int index) const
{
    return index >= 1 && index <= m_def.choices.size() ? &m_def.choices.at(index - 1) : nullptr;
}

int FilterQueryWindow::organizeIndex() const
{
    // -1 (no selection), and a window without the combo, both read as 0, so the first grouping,
    // order and report file apply.
    return m_organize ? std::max(0, m_organize->currentIndex()) : 0;
}

void FilterQueryWindow::showFilterControls(int index)
{
    const FilterChoice *c = choice(index);
    if (!c)
        return;
    const QDate today = Clock::today();
    switch (c->kind) {
    case FilterChoice::Kind::Number:
        showNumber(c->label, 1, 999999999, 1);
        break;
    case FilterChoice::Kind::Day:
        showDate(u"Dia:"_s, today);
        break;
    case FilterChoice::Kind::Range:
        // The range starts and ends on today.
        showDateRange(u"Desde:"_s, u"Hasta:"_s, today, today);
        break;
    case FilterChoice::Kind::All:
        break;
    }
}

FilterQueryWindow::Condition FilterQueryWindow::choiceCondition(int index) const
{
    const FilterChoice *c = choice(index);
    if (!c)
        return {};
    switch (c->kind) {
    case FilterChoice::Kind::Number:
        // A number choice binds the spin value to its column. For example, "Por Cliente" with 25
        // gives "DAT_FAC.COD_CLT = ?" bound to 25.
        return {c->column + u" = ?"_s, {numberField()->value()}};
    case FilterChoice::Kind::Day:
        return {m_def.dateColumn + u" = ?"_s, {dtpBuscar1()->date()}};
    case FilterChoice::Kind::Range: {
        // Both ends are inclusive. For example, Desde 01/03 and Hasta 05/03 bind p.first and
        // p.last to ">= ?" and "<= ?".
        const Period p = Period::between(dtpBuscar1()->date(), dtpBuscar2()->date());
        return {m_def.dateColumn + u" >= ? AND "_s + m_def.dateColumn + u" <= ?"_s,
                {p.first, p.last}};
    }
    case FilterChoice::Kind::All:
        break;
    }
    return {};
}

std::optional<Period> FilterQueryWindow::choicePeriod(int index) const
{
    const FilterChoice *c = choice(index);
    // Day and range periods come straight from the date edits, with no query.
    if (c && c->kind == FilterChoice::Kind::Day)
        return Period::day(dtpBuscar1()->date());
    if (c && c->kind == FilterChoice::Kind::Range)
        return Period::between(dtpBuscar1()->date(), dtpBuscar2()->date());
    // Two scalar reads, so each walks one end of the date's index.
    QString from = m_def.periodFrom;
    QVariantList binds;
    if (c) {
        from = (c->periodFrom.isEmpty() ? m_def.periodFrom : c->periodFrom) + u" WHERE "_s +
               (c->periodColumn.isEmpty() ? c->column : c->periodColumn) + u" = ?"_s;
        // The number is bound twice, once for each subquery.
        binds << numberField()->value() << numberField()->value();
    }
    const QString sql = u"SELECT (SELECT MIN("_s + m_def.periodDate + u") FROM "_s + from +
                        u"), (SELECT MAX("_s + m_def.periodDate + u") FROM "_s + from + u")"_s;
    const auto row = firstRow(database(), sql, binds);
    // With no matching rows MIN is null, so no period is returned.
    if (!row || row->isNull(0))
        return std::nullopt;
    return Period{dateOf(row->value(0)), dateOf(row->value(1))};
}

QueryWindow::FilterQuery FilterQueryWindow::filterQuery(int index) const
{
    const Condition c = choiceCondition(index);
    // The fixed condition and the choice condition are joined by allOf. The result is the query
    // the base window reads into the grid.
    return {m_def.detailSelect + where(auditsql::allOf({m_def.fixedCondition, c.sql})), c.binds,
            m_def.orderColumns};
}

auditsql::Statement FilterQueryWindow::detailStatement() const
{
    // Built from m_applied, not the current controls, so a report lists exactly what the last
    // filter showed.
    return {m_def.detailSelect + where(auditsql::allOf({m_def.fixedCondition, m_applied.sql})),
            m_applied.binds, m_def.orderColumns};
}

auditsql::Statement FilterQueryWindow::detailReportStatement() const
{
    auditsql::Statement s = detailStatement();
    // With organizeOrder, the report follows "Organizar:". Without it, the report uses the grid's
    // order.
    const QStringList order = m_def.organizeOrder.isEmpty()
                                  ? m_def.orderColumns
                                  : m_def.organizeOrder.value(organizeIndex());
    s.sql = u"SELECT * FROM ("_s + s.sql + u") R ORDER BY "_s + order.join(u", "_s);
    s.order = order;
    return s;
}

auditsql::Statement FilterQueryWindow::summaryStatement() const
{
    // With no summary source or no grouping, the statement is empty.
    if (m_def.summaryFrom.isEmpty() || m_def.groupings.isEmpty())
        return {};
    // The grouping follows "Organizar:" but is clamped to the last one. A window with one grouping
    // always uses it.
    const SummaryGrouping &g =
        m_def.groupings.at(std::min<int>(organizeIndex(), m_def.groupings.size() - 1));
    const Condition &c = m_applied;
    // Groups inside S and joins the group's name outside, so the name join cannot change the sums.
    // For example, invoiceSummary gives "SELECT S.*, DAT_TRN.NOM_TRN AS TRN_FAC FROM (SELECT
    // DAT_FAC.COD_TRN AS COD_TRN, ... GROUP BY DAT_FAC.COD_TRN) S LEFT JOIN DAT_TRN ... ORDER BY
    // S.COD_TRN".
    const QString sql = u"SELECT S.*, "_s + g.nameExpr + u" AS "_s + g.nameAlias +
                        u" FROM (SELECT "_s + g.column + u" AS "_s + g.keyAlias + u", "_s +
                        m_def.summaryAggregates + u" FROM "_s + m_def.summaryFrom +
                        where(auditsql::allOf({m_def.fixedCondition, c.sql})) + u" GROUP BY "_s +
                        g.column + u") S"_s + g.nameFrom + u" ORDER BY S."_s + g.keyAlias;
    return {sql, c.binds, {g.keyAlias}};
}

QList<QVariantMap> FilterQueryWindow::summaryRows() const
{
    const auditsql::Statement s = summaryStatement();
    return invoicing::LocalSums::read(database(), s.sql, s.binds, m_def.summaryMoney);
}

void FilterQueryWindow::filter()
{
    try {
        // With no rows for the choice the period stays as it was.
        if (const auto p = choicePeriod(cbxFiltro()->currentIndex()))
            m_period = *p;
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_applied = choiceCondition(cbxFiltro()->currentIndex());
    runFilter();
    // Money delegates and surcharge captions are applied after every read, from the model's
    // current record.
    captionColumns();
}

void FilterQueryWindow::captionColumns()
{
    MoneyColumnDelegate::apply(*grid(), model()->record(), m_def.moneyColumns);
    if (m_def.surchargeCaptions)
        applySurchargeNames(m_surcharge1, m_surcharge2);
}

void FilterQueryWindow::applySurchargeNames(const QString &first, const QString &second)
{
    if (!m_def.surchargeCaptions)
        return;
    // The names are remembered so that captionColumns can apply them again after each filter.
    // Columns missing from this window's record (index -1) are skipped.
    m_surcharge1 = first;
    m_surcharge2 = second;
    const QSqlRecord record = model()->record();
    const QList<QPair<QString, QString>> captions = {{u"PMT1_FAC"_s, first},
                                                     {u"PMT12_FAC"_s, first},
                                                     {u"PMT2_FAC"_s, second},
                                                     {u"PMT22_FAC"_s, second}};
    for (const auto &[column, caption] : captions) {
        const int index = record.indexOf(column);
        if (index >= 0)
            model()->setHeaderData(index, Qt::Horizontal, caption);
    }
}

void FilterQueryWindow::generateReport()
{
    // Cleared first, so an aborted report leaves no PDF path from an earlier run.
    m_lastPdf.clear();
    // Filters again so the report uses the choice as it is now, not as it was at the last filter.
    if (m_def.filterOnChoice)
        filter();
    // The question is asked only when summary files exist. "No" prints the detail.
    const bool summary = !m_def.summaryFiles.isEmpty() &&
                         Messages::confirm(this, u"Quiere imprimir reporte Generalizado?"_s);
    const QStringList &files = summary ? m_def.summaryFiles : m_def.detailFiles;
    // The file is picked by "Organizar:", falling back to the first. A window with one file uses
    // it for every index.
    AuditReport report(m_main, this, files.value(organizeIndex(), files.value(0)));
    report.addStatement(m_def.detailView, detailReportStatement(), m_def.moneyColumns);
    // Summary rows go to both the detail and the summary file. If they fail to read, nothing is
    // printed.
    if (!m_def.summaryView.isEmpty()) {
        try {
            report.addRows(m_def.summaryView, summaryRows(), m_def.summaryMoney);
        } catch (const DbError &e) {
            Messages::error(this, e.userText());
            return;
        }
    }
    report.setPeriod(m_def.periodView, m_period);
    report.setParameter(u"filtro"_s, cbxFiltro()->currentText());
    if (m_organize)
        report.setParameter(u"organizar"_s, m_organize->currentText());
    m_lastPdf = report.execute();
}

} // namespace quendra
