/*
 * Issues and redeems single-use launch tokens kept in SIS_TKN as digests, each tied to a user id
 * and an expiry 60 seconds after issue. issue() first purges expired rows, so the table holds only
 * live tokens.
 */
#include "LaunchToken.h"

#include "Clock.h"
#include "Db.h"
#include "Secrets.h"

using namespace Qt::StringLiterals;

namespace quendra {

QString LaunchToken::issue(const QSqlDatabase &db, int userId)
{
    const qint64 now = Clock::now().toSecsSinceEpoch();
    run(db, u"DELETE FROM SIS_TKN WHERE EXP_TKN < ?"_s, {now});
    const QString token = QString::fromLatin1(Secrets::randomBytes(32).toHex());
    run(db, u"INSERT INTO SIS_TKN (HSH_TKN, COD_USR, EXP_TKN) VALUES (?, ?, ?)"_s,
        {Secrets::digest(token.toLatin1()), userId, now + LifetimeSeconds});
    return token;
}

bool LaunchToken::redeem(const QSqlDatabase &db, const QString &token, int userId)
{
    if (token.isEmpty())
        return false;
    const qint64 now = Clock::now().toSecsSinceEpoch();
    // The row is deleted as it is checked, so success needs exactly one deleted row; a second
    // redeem of the same token finds nothing and fails.
    return runAffected(db,
                       u"DELETE FROM SIS_TKN WHERE HSH_TKN = ? AND COD_USR = ? AND EXP_TKN >= ?"_s,
                       {Secrets::digest(token.toLatin1()), userId, now}) == 1;
}

} // namespace quendra
