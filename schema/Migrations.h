#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quendra::schema {

// Schema version bookkeeping (table SIS_VER) and the forward steps between versions.
class Migrations
{
public:
    // 0 when the database has no version yet (empty, or a creation that stopped half way).
    static int storedVersion(const QSqlDatabase &db);
    // Throws DbError when the database belongs to a newer build; nothing is touched.
    static void ensureSupported(int stored);
    // Brings a database from `from` to kSchemaVersion. A new database is created
    // directly at the current version; older ones run each upgrade step in turn.
    static void migrate(const QSqlDatabase &db, int from);
    static bool tableExists(const QSqlDatabase &db, const QString &name);

private:
    static void createCurrentSchema(const QSqlDatabase &db);
    static void setVersion(const QSqlDatabase &db, int version);
};

} // namespace quendra::schema
