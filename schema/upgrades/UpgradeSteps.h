#pragma once

#include <QSqlDatabase>

namespace quendra::schema {

// Forward steps from the previous schema version to the one in each name.
// A fresh database is created at the current version directly (Migrations).
void upgradeTo2LoginThrottle(const QSqlDatabase &db);
void upgradeTo3UserHardening(const QSqlDatabase &db);
void upgradeTo4StockSummary(const QSqlDatabase &db);
void upgradeTo5Audit(const QSqlDatabase &db);
void upgradeTo6UniqueSales(const QSqlDatabase &db);
void upgradeTo7WorkingLines(const QSqlDatabase &db);
void upgradeTo8ExportLock(const QSqlDatabase &db);
void upgradeTo9VoidReason(const QSqlDatabase &db);
void upgradeTo10ClusterReady(const QSqlDatabase &db);
void upgradeTo11ElectronicReceipts(const QSqlDatabase &db);

} // namespace quendra::schema
