#pragma once

#include "ReportRowSource.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace quendra {

// The rows of a statement with bound values, read through a forward-only
// query of the report's own each time the report reads them.
class QueryRowSource final : public ReportRowSource
{
public:
    QueryRowSource(const QSqlDatabase &db, QString sql, QVariantList binds = {});

    void forEachRow(const std::function<void(const QSqlRecord &row)> &visit) const override;

private:
    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_binds;
};

} // namespace quendra
