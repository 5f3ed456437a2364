#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace quendra {

// The statements of the security program over DAT_USR and USR_BTR.
class UserStore
{
public:
    static int userCount(const QSqlDatabase &db);
    static bool hasLogEntries(const QSqlDatabase &db, int userId);
    static void deleteUser(const QSqlDatabase &db, int userId);
    // True when a user other than `userId` (0 for a new row) holds this master
    // key; every stored key is verified, since hashes cannot be looked up.
    static bool masterKeyHeldByOther(const QSqlDatabase &db, const QString &masterKey, int userId);

    // The first day of the month two months before `today`'s month.
    static QDate purgeCutoff(const QDate &today);
    // Deletes the log entries dated before the cut-off; returns how many.
    static int purgeLog(const QSqlDatabase &db, const QDate &today);
};

} // namespace quendra
