#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class QSqlQuery;
class QSqlQueryModel;
class QSqlRecord;

namespace quendra {

class ReportRowSource;

// One data view of a report: the rows of a query under the view's name, read by
// the template as "d_rpt_" + name with the query's column names. Its rows are
// either held (a short list) or read from a row source while the report
// renders, one at a time (a list of any length).
class ReportView
{
public:
    static inline const QString Prefix = QStringLiteral("d_rpt_");

    ReportView() = default;
    // The name may be given with or without the "d_rpt_" prefix.
    ReportView(const QString &name, QList<QVariantMap> rows, const QStringList &moneyColumns = {});
    // Rows read from `source` each time the template goes through the view.
    ReportView(const QString &name, std::shared_ptr<const ReportRowSource> source,
               const QStringList &moneyColumns = {});

    // Reads every row of an active query (forward-only queries from where they stand).
    static ReportView fromQuery(const QString &name, QSqlQuery &query,
                                const QStringList &moneyColumns = {});
    // Reads every row of the model, fetching what it has not fetched yet.
    static ReportView fromModel(const QString &name, QSqlQueryModel &model,
                                const QStringList &moneyColumns = {});

    const QString &name() const { return m_name; }
    QString connectionName() const { return Prefix + m_name; }
    // Held rows; none for a view read from a source.
    const QList<QVariantMap> &rows() const { return m_rows; }
    bool isStreamed() const { return m_source != nullptr; }
    const ReportRowSource *source() const { return m_source.get(); }

    // Money columns print as "###,###,###,###,##0.00"; names ignore case.
    void setMoneyColumns(const QStringList &columns);
    bool isMoney(const QString &column) const;

    // The rows as the template sees them: every value turned into printed text.
    QVariantList printedRows() const;
    QVariantMap printedRow(const QSqlRecord &record) const;

private:
    QString m_name;
    QList<QVariantMap> m_rows;
    std::shared_ptr<const ReportRowSource> m_source;
    QSet<QString> m_money;
};

} // namespace quendra
