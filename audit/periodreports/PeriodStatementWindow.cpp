/*
 * Runs a period window from a PeriodStatementDef. The main grid either pages through the detail
 * statement with a PagedQueryModel or, when the detail's money columns are local-currency sums,
 * holds every row in a RowListModel read through LocalSums. An optional side grid holds one of the
 * other views by name. load refreshes the main grid and the side grid for a period, and print
 * gathers the detail and every other view into an AuditReport for the pressed button. The
 * constructor sets exactly one of m_model and m_sums, and the other methods branch on which one is
 * set.
 */
#include "PeriodStatementWindow.h"

#include "common/AuditReport.h"
#include "common/RowListModel.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/MoneyColumnDelegate.h"
#include "frame/widgets/PagedGrid.h"
#include "frame/widgets/PagedQueryModel.h"
#include "invoicing/LocalSums.h"

#include <QSqlRecord>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

PageStatement pagesOf(const auditsql::Statement &s)
{
    // The order columns go with the statement so it can be read a page at a time; all() gives the
    // same statement unpaged.
    return PageStatement(s.sql, s.binds, s.order);
}

// Builds an empty held-rows model whose columns follow the grid columns in order, each with its
// caption. The parent owns the model and destroys it.
RowListModel *heldRows(const QList<GridColumn> &columns, QObject *parent)
{
    QStringList names;
    QList<QPair<QString, QString>> captions;
    for (const GridColumn &c : columns) {
        names << c.column;
        captions.append({c.column, c.caption});
    }
    auto *model = new RowListModel(names, parent);
    model->setCaptions(captions);
    return model;
}

} // namespace

PeriodStatementWindow::PeriodStatementWindow(MainWindowBase &main, PeriodStatementDef def,
                                             QWidget *parent)
    : PeriodWindow(main, def.options, parent), m_def(std::move(def))
{
    // rowCount, load and applySurchargeNames all rely on this one-time choice leaving exactly one
    // of the two models non-null.
    if (m_def.detail.localSums) {
        m_sums = heldRows(m_def.columns, this);
        grid()->setModel(m_sums);
    } else {
        m_model = new PagedQueryModel(this);
        // Pages fetched after loadFirst can fail outside load's try block, so the error is shown
        // from this signal instead.
        connect(m_model, &PagedQueryModel::fetchFailed, this,
                [this](const QString &text) { Messages::error(this, text); });
        new PagedGrid(grid(), m_model);
    }
    if (!m_def.sideView.isEmpty()) {
        m_sideGrid = new QTableView;
        m_sideGrid->setObjectName(m_def.sideGridName);
        setUpGrid(*m_sideGrid);
        m_sideModel = heldRows(m_def.sideColumns, m_sideGrid);
        m_sideGrid->setModel(m_sideModel);
        setSideView(m_sideGrid);
    }
    for (const PeriodStatementDef::Report &r : m_def.reports)
        m_buttons << addReportButton(r.objectName, r.text);
    // initialize runs the first filter, which calls the virtual load. It is called here, at the
    // end of this constructor, so that the models already exist and the call reaches this class's
    // load.
    initialize();
}

int PeriodStatementWindow::rowCount() const
{
    return m_model ? m_model->rowCount() : m_sums->rowCount();
}

QPushButton *PeriodStatementWindow::reportButton(int index) const
{
    // QList::value returns nullptr for an index outside the list.
    return m_buttons.value(index);
}

QList<QVariantMap> PeriodStatementWindow::rowsOf(const PeriodStatementDef::View &view,
                                                 const Period &period) const
{
    // Local sums are read whole rather than by page, so the unpaged statement is used.
    const PageStatement::Statement s = pagesOf(view.statement(period)).all();
    return invoicing::LocalSums::read(mainWindow().database(), s.sql, s.binds, view.moneyColumns);
}

void PeriodStatementWindow::load(const Period &period)
{
    if (m_sums) {
        m_sums->setRows(rowsOf(m_def.detail, period));
    } else {
        m_model->setStatement(mainWindow().database(), pagesOf(m_def.detail.statement(period)));
        // The visible columns and the money delegate are set from the record of the newly loaded
        // statement.
        m_model->loadFirst();
        showColumns(*grid(), *m_model, m_def.columns);
        MoneyColumnDelegate::apply(*grid(), m_model->record(), m_def.detail.moneyColumns);
    }
    // The names received last are applied again, so a new statement's header keeps the parameter
    // names instead of the defaults.
    if (m_def.surchargeCaptions)
        applySurchargeNames(m_surcharge1, m_surcharge2);
    for (const PeriodStatementDef::View &view : m_def.otherViews) {
        // Only the side view is read here. The other views are read only when a report is printed.
        if (view.name == m_def.sideView)
            m_sideModel->setRows(rowsOf(view, period));
    }
}

void PeriodStatementWindow::applySurchargeNames(const QString &first, const QString &second)
{
    // Windows without surcharge captions, and windows showing held rows, ignore the call and keep
    // their stored names.
    if (!m_def.surchargeCaptions || !m_model)
        return;
    m_surcharge1 = first;
    m_surcharge2 = second;
    const QSqlRecord record = m_model->record();
    for (const auto &[column, caption] :
         QList<QPair<QString, QString>>{{u"PMT12_FAC"_s, first}, {u"PMT22_FAC"_s, second}}) {
        const int index = record.indexOf(column);
        // indexOf returns -1 when the statement has no such column, and that column is skipped.
        if (index >= 0)
            m_model->setHeaderData(index, Qt::Horizontal, caption);
    }
}

QString PeriodStatementWindow::print(int index)
{
    const PeriodStatementDef::Report &r = m_def.reports.at(index);
    AuditReport report(mainWindow(), this, r.file);
    const auto all = [this](const PeriodStatementDef::View &view) {
        const PageStatement::Statement s = pagesOf(view.statement(period())).all();
        return auditsql::Statement{s.sql, s.binds};
    };
    const auto add = [&](const PeriodStatementDef::View &view) {
        // Local-sum views go in as rows that have already been read, so their money columns carry
        // the converted sums.
        if (view.localSums)
            report.addRows(view.name, rowsOf(view, period()), view.moneyColumns);
        else
            report.addStatement(view.name, all(view), view.moneyColumns);
    };
    try {
        add(m_def.detail);
        for (const PeriodStatementDef::View &view : m_def.otherViews)
            add(view);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return {};
    }
    report.setPeriod(m_def.periodView, period());
    return report.execute();
}

} // namespace quendra
