#pragma once

#include "Db.h"
#include "InstallSettings.h"

namespace quendra {

// The data source named on line 1 of the configuration file, reached by the
// engine the settings choose. Throws DbError with a clear Spanish message.
QSqlDatabase openSharedDatabase(const QString &connectionName, const InstallSettings &settings,
                                const QString &wdir, const QString &dataSourceName);

// Path of the embedded database of a data source.
QString sqliteDatabasePath(const QString &wdir, const QString &dataSourceName);

// Opens an SQLite file with the suite's pragmas and functions. When mustExist
// is set a missing file is an error instead of a new empty database.
QSqlDatabase openSqliteFile(const QString &connectionName, const QString &path, bool mustExist);

// How long a statement on SQLite waits for another station's write to end
// (with the wait cursor up) before it fails as "locked".
inline constexpr int kLockWaitMilliseconds = 15000;
void setLockWaitLimit(const QSqlDatabase &db, int milliseconds);

// If(a,b,c) and CONCAT(...) as MariaDB has them, so one SQL text serves both engines.
void registerSqliteFunctions(const QSqlDatabase &db);
// Keeps the embedded engine's planner statistics fresh the way SQLite
// recommends: a bounded ANALYZE (`full`, after creating or upgrading) or
// PRAGMA optimize, which analyzes only what grew since (when a connection
// closes, and now and then on a long-lived one). Without statistics a report
// reads every invoice header. Best effort: a failure changes no data.
void refreshPlannerStatistics(const QSqlDatabase &db, bool full);

} // namespace quendra
