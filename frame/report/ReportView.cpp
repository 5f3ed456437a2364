/*
 * Builds report views and their printed rows. Held rows are copied from a query, a model or a list
 * into maps keyed by column name; a streamed view keeps only a shared row source. printedRows and
 * printedRow convert each value with ReportValue, using the view's money columns, which are
 * matched by name in any letter case.
 */
#include "ReportView.h"

#include "ReportRowSource.h"
#include "ReportValue.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace quendra {

namespace {

// If two fields share a name, the later one overwrites the earlier in the map.
QVariantMap rowOf(const QSqlRecord &record)
{
    QVariantMap row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    return row;
}

} // namespace

// "d_rpt_ventas" and "ventas" give the same name; connectionName puts the prefix back.
ReportView::ReportView(const QString &name, QList<QVariantMap> rows,
                       const QStringList &moneyColumns)
    : m_name(name.startsWith(Prefix) ? name.mid(Prefix.size()) : name), m_rows(std::move(rows))
{
    setMoneyColumns(moneyColumns);
}

ReportView::ReportView(const QString &name, std::shared_ptr<const ReportRowSource> source,
                       const QStringList &moneyColumns)
    : ReportView(name, QList<QVariantMap>(), moneyColumns)
{
    m_source = std::move(source);
}

ReportView ReportView::fromQuery(const QString &name, QSqlQuery &query,
                                 const QStringList &moneyColumns)
{
    QList<QVariantMap> rows;
    // An inactive or non-SELECT query gives an empty view rather than an error. Afterwards the
    // query is left past its last row.
    if (query.isActive() && query.isSelect()) {
        bool more = false;
        if (query.at() == QSql::BeforeFirstRow)
            more = query.next();
        else if (query.isForwardOnly())
            more = query.isValid(); // cannot go back: start at the current row
        else
            more = query.first();
        while (more) {
            rows.append(rowOf(query.record()));
            more = query.next();
        }
    }
    return ReportView(name, std::move(rows), moneyColumns);
}

ReportView ReportView::fromModel(const QString &name, QSqlQueryModel &model,
                                 const QStringList &moneyColumns)
{
    // Without fetching everything, rowCount would cover only the rows fetched so far.
    while (model.canFetchMore())
        model.fetchMore();
    QList<QVariantMap> rows;
    rows.reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r)
        rows.append(rowOf(model.record(r)));
    return ReportView(name, std::move(rows), moneyColumns);
}

void ReportView::setMoneyColumns(const QStringList &columns)
{
    m_money.clear();
    for (const QString &c : columns)
        m_money.insert(c.toUpper());
}

bool ReportView::isMoney(const QString &column) const
{
    return m_money.contains(column.toUpper());
}

QVariantList ReportView::printedRows() const
{
    QVariantList printed;
    printed.reserve(m_rows.size());
    for (const QVariantMap &row : m_rows) {
        QVariantMap out;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            out.insert(it.key(), ReportValue::text(it.value(), isMoney(it.key())));
        printed.append(out);
    }
    return printed;
}

// Same conversion as printedRows, applied to one record read from a source.
QVariantMap ReportView::printedRow(const QSqlRecord &record) const
{
    QVariantMap out;
    for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i);
        out.insert(column, ReportValue::text(record.value(i), isMoney(column)));
    }
    return out;
}

} // namespace quendra
