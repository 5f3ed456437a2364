#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace quendra {

// The statements of the security program over DAT_USR and USR_BTR.
class UserStore
{
public:
    static int userCount(const QSqlDatabase &db);
    static bool hasLogEntries(const QSqlDatabase &db, int userId);

    enum class Deletion { Deleted, GeneralAdministrator, HasLogEntries, Gone };
    // Deletes the user unless it is the general administrator or has log
    // entries by then (another station may have logged it in meanwhile), and
    // logs the deletion under the acting user, all in one transaction.
    static Deletion deleteUser(const QSqlDatabase &db, int userId, const QString &userName,
                               int actingUser);
    // True when a user other than `userId` (0 for a new row) holds this master
    // key: found through the key's digest, then one hash is verified.
    static bool masterKeyHeldByOther(const QSqlDatabase &db, const QString &masterKey, int userId);
    // True when a user other than `userId` has this name (trimmed, any case).
    static bool nameTakenByOther(const QSqlDatabase &db, const QString &userName, int userId);

    // The first day of the month two months before `today`'s month.
    static QDate purgeCutoff(const QDate &today);
    static constexpr int PurgeBatch = 5000;
    // Deletes the log entries dated before the cut-off, `batch` rows per
    // transaction, so other stations' writes get their turn between batches;
    // `afterBatch` hears the total deleted after each committed batch. Returns
    // how many went; throws DbError (the batches done stay done).
    static int purgeLog(const QSqlDatabase &db, const QDate &today, int batch = PurgeBatch,
                        const std::function<void(int deleted)> &afterBatch = {});
};

} // namespace quendra
