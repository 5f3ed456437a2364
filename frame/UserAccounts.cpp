#include "UserAccounts.h"

#include "Db.h"
#include "Secrets.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QString kColumns = u"ID_USR, COD_USG, USN_USR, NMR_USR, EST_USR"_s;

UserRow rowFrom(const QSqlQuery &q)
{
    UserRow u;
    u.id = q.value(0).toInt();
    u.group = q.value(1).toInt();
    u.userName = q.value(2).toString();
    u.fullName = q.value(3).toString();
    u.enabled = q.value(4).toInt() != 0;
    return u;
}

void upgradeLegacy(const QSqlDatabase &db, const char *column, int id, const QString &plain)
{
    run(db, u"UPDATE DAT_USR SET "_s + QLatin1StringView(column) + u" = ? WHERE ID_USR = ?"_s,
        {Secrets::hash(plain), id});
}

std::optional<UserRow> firstMatch(const QSqlDatabase &db, const QString &sql,
                                  const QVariantList &binds, const char *column,
                                  const QString &plain)
{
    QSqlQuery q = run(db, sql, binds);
    while (q.next()) {
        const Secrets::Match m = Secrets::verify(plain, q.value(5).toString());
        if (m == Secrets::Match::No)
            continue;
        UserRow user = rowFrom(q);
        q.finish();
        if (m == Secrets::Match::YesLegacy)
            upgradeLegacy(db, column, user.id, plain);
        return user;
    }
    return std::nullopt;
}

} // namespace

std::optional<UserRow> UserAccounts::byPassword(const QSqlDatabase &db, const QString &userName,
                                                const QString &password)
{
    return firstMatch(
        db, u"SELECT "_s + kColumns + u", CNT_USR FROM DAT_USR WHERE USN_USR = ? ORDER BY ID_USR"_s,
        {userName}, "CNT_USR", password);
}

std::optional<UserRow> UserAccounts::byMasterKey(const QSqlDatabase &db, const QString &masterKey,
                                                 int excludedId)
{
    return firstMatch(db,
                      u"SELECT "_s + kColumns +
                          u", CVM_USR FROM DAT_USR WHERE CVM_USR IS NOT NULL AND CVM_USR <> '' "
                          u"AND ID_USR <> ? ORDER BY ID_USR"_s,
                      {excludedId}, "CVM_USR", masterKey);
}

std::optional<UserRow> UserAccounts::byId(const QSqlDatabase &db, int id)
{
    QSqlQuery q = run(db, u"SELECT "_s + kColumns + u" FROM DAT_USR WHERE ID_USR = ?"_s, {id});
    if (!q.next())
        return std::nullopt;
    return rowFrom(q);
}

bool UserAccounts::passwordMatches(const QSqlDatabase &db, int userId, const QString &password)
{
    const QString stored =
        scalar(db, u"SELECT CNT_USR FROM DAT_USR WHERE ID_USR = ?"_s, {userId}).toString();
    if (stored.isEmpty())
        return password.isEmpty();
    return Secrets::verify(password, stored) != Secrets::Match::No;
}

} // namespace quendra
