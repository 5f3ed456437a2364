#include "UserStore.h"

#include "frame/Db.h"
#include "frame/UserAccounts.h"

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

void UserStore::deleteUser(const QSqlDatabase &db, int userId)
{
    run(db, u"DELETE FROM DAT_USR WHERE ID_USR = ?"_s, {userId});
}

bool UserStore::masterKeyHeldByOther(const QSqlDatabase &db, const QString &masterKey, int userId)
{
    return UserAccounts::byMasterKey(db, masterKey, userId).has_value();
}

QDate UserStore::purgeCutoff(const QDate &today)
{
    return QDate(today.year(), today.month(), 1).addMonths(-2);
}

int UserStore::purgeLog(const QSqlDatabase &db, const QDate &today)
{
    return runAffected(db, u"DELETE FROM USR_BTR WHERE FCH_BTR < ?"_s, {purgeCutoff(today)});
}

} // namespace quendra
