#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quendra::schema {

// The rows every installation needs and no screen maintains. Each row is added
// only when missing, so running this again changes nothing.
class ReferenceData
{
public:
    static void ensure(const QSqlDatabase &db);
    // Creates user 1 with the given password's hash unless it exists; true when created.
    static bool ensureAdministrator(const QSqlDatabase &db, const QString &password);
    static bool administratorExists(const QSqlDatabase &db);

private:
    static void lookups(const QSqlDatabase &db);
    static void defaultCustomers(const QSqlDatabase &db);
    static void firstShift(const QSqlDatabase &db);
    static void singleRowSettings(const QSqlDatabase &db);
};

} // namespace quendra::schema
