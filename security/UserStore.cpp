/*
 * Wraps the security program's SQL over the user table and the activity log. deleteUser pairs one
 * conditional DELETE with a follow-up log check that explains why nothing went, and records a
 * successful deletion inside the same transaction. purgeLog removes log rows older than
 * purgeCutoff in separately committed batches until a short batch shows nothing older remains.
 */
#include "UserStore.h"

#include "UserRules.h"
#include "frame/Db.h"
#include "frame/MasterKeyIndex.h"
#include "frame/UserAccounts.h"
#include "frame/UserLog.h"

using namespace Qt::StringLiterals;

namespace quendra {

int UserStore::userCount(const QSqlDatabase &db)
{
    return scalar(db, u"SELECT COUNT(*) FROM DAT_USR"_s).toInt();
}

bool UserStore::hasLogEntries(const QSqlDatabase &db, int userId)
{
    return exists(db, u"SELECT COD_USR FROM USR_BTR WHERE COD_USR = ?"_s, {userId});
}

UserStore::Deletion UserStore::deleteUser(const QSqlDatabase &db, int userId,
                                          const QString &userName, int actingUser)
{
    // Refused before any transaction opens; the DELETE's own ID_USR <> ? repeats the same guard.
    if (userId == UserRules::GeneralAdministrator)
        return Deletion::GeneralAdministrator;
    Transaction tx(db);
    // One conditional statement decides: a login elsewhere since the check
    // leaves a log entry, and then the user stays.
    const int deleted = runAffected(db,
                                    u"DELETE FROM DAT_USR WHERE ID_USR = ? AND ID_USR <> ? AND "
                                    u"NOT EXISTS (SELECT 1 FROM USR_BTR WHERE "
                                    u"USR_BTR.COD_USR = DAT_USR.ID_USR)"_s,
                                    {userId, UserRules::GeneralAdministrator});
    // Zero rows means the user either gained a log entry or no longer exists; returning here skips
    // tx.commit().
    if (deleted != 1) {
        if (hasLogEntries(db, userId))
            return Deletion::HasLogEntries;
        return Deletion::Gone;
    }
    // The master-key index entry and the log line are written only after the row is gone, and
    // before the commit.
    MasterKeyIndex::remove(db, userId);
    registrar_bitacora(db, actingUser,
                       u"Eliminacion del Usuario ID#: "_s + QString::number(userId) + u" ("_s +
                           userName + u")"_s);
    tx.commit();
    return Deletion::Deleted;
}

bool UserStore::masterKeyHeldByOther(const QSqlDatabase &db, const QString &masterKey, int userId)
{
    return UserAccounts::byMasterKey(db, masterKey, userId).has_value();
}

bool UserStore::nameTakenByOther(const QSqlDatabase &db, const QString &userName, int userId)
{
    return !UserAccounts::holdersOfName(db, userName, userId).isEmpty();
}

QDate UserStore::purgeCutoff(const QDate &today)
{
    // The 15th of March gives the 1st of January; the 20th of January crosses the year and gives
    // the 1st of November before it.
    return QDate(today.year(), today.month(), 1).addMonths(-2);
}

int UserStore::purgeLog(const QSqlDatabase &db, const QDate &today, int batch,
                        const std::function<void(int deleted)> &afterBatch)
{
    // SQLite deletes no LIMIT without a compile option; MariaDB takes it directly
    // (and cannot read the table it deletes from in a subquery).
    const QString sql = isSqlite(db) ? u"DELETE FROM USR_BTR WHERE ID_BTR IN (SELECT ID_BTR FROM "
                                       u"USR_BTR WHERE FCH_BTR < ? LIMIT ?)"_s
                                     : u"DELETE FROM USR_BTR WHERE FCH_BTR < ? LIMIT ?"_s;
    const QDate cutoff = purgeCutoff(today);
    int deleted = 0;
    // A batch shorter than `batch` means no older rows remain: with 5000 per batch and 12000 old
    // rows the batches delete 5000, 5000 and 2000, and 12000 is returned. An exact multiple costs
    // one extra empty batch, for which afterBatch is not called.
    for (;;) {
        Transaction transaction(db);
        const int gone = runAffected(db, sql, {cutoff, batch});
        transaction.commit();
        deleted += gone;
        if (afterBatch && gone > 0)
            afterBatch(deleted);
        if (gone < batch)
            return deleted;
    }
}

} // namespace quendra
