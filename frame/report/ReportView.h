#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class QSqlQuery;
class QSqlQueryModel;

namespace quendra {

// One data view of a report: the rows of a query under the view's name, read by
// the template as "d_rpt_" + name with the query's column names.
class ReportView
{
public:
    static inline const QString Prefix = QStringLiteral("d_rpt_");

    ReportView() = default;
    // The name may be given with or without the "d_rpt_" prefix.
    ReportView(const QString &name, QList<QVariantMap> rows, const QStringList &moneyColumns = {});

    // Reads every row of an active query (forward-only queries from where they stand).
    static ReportView fromQuery(const QString &name, QSqlQuery &query,
                                const QStringList &moneyColumns = {});
    // Reads every row of the model, fetching what it has not fetched yet.
    static ReportView fromModel(const QString &name, QSqlQueryModel &model,
                                const QStringList &moneyColumns = {});

    const QString &name() const { return m_name; }
    QString connectionName() const { return Prefix + m_name; }
    const QList<QVariantMap> &rows() const { return m_rows; }

    // Money columns print as "###,###,###,###,##0.00"; names ignore case.
    void setMoneyColumns(const QStringList &columns);
    bool isMoney(const QString &column) const;

    // The rows as the template sees them: every value turned into printed text.
    QVariantList printedRows() const;

private:
    QString m_name;
    QList<QVariantMap> m_rows;
    QSet<QString> m_money;
};

} // namespace quendra
