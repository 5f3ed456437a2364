#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quendra::schema {

struct InitOptions
{
    bool demo = false;
    QString adminPassword; // empty: one is generated
};

struct InitResult
{
    bool created = false; // the database had no schema before
    int fromVersion = 0;
    QString generatedPassword; // set only when the administrator was created with it
    bool adminCreated = false;
    bool demoAdded = false;
};

// Creates or migrates the shared database and adds the reference rows (and on
// request the demo restaurant) that are missing. Running it again changes
// nothing. A database of a newer schema version is refused untouched (DbError).
InitResult initialize(const QSqlDatabase &db, const InitOptions &options);

// 0 when the database is empty.
int storedVersion(const QSqlDatabase &db);

// Creates DAT_LPM in the workstation's local SQLite file and, when it has no
// row, one for register 1, the first shift of the shared database and today.
void initializeLocalShiftFile(const QSqlDatabase &lpm, const QSqlDatabase &shared);

} // namespace quendra::schema
