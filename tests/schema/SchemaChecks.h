#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Observations shared by the schema suites.
namespace schemachecks {

// Row count of every shared table, by name.
QMap<QString, qint64> rowCounts(const QSqlDatabase &db);
// Every column of user 1, in order; empty when there is none.
QVariantList administratorRow(const QSqlDatabase &db);
QVariant value(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
qint64 count(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

} // namespace schemachecks
