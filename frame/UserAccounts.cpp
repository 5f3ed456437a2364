#include "UserAccounts.h"

#include "Db.h"
#include "MasterKeyIndex.h"
#include "Secrets.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QString kColumns = u"ID_USR, COD_USG, USN_USR, NMR_USR, EST_USR"_s;
// The secret column read after kColumns.
constexpr int kSecret = 5;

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

struct Candidate
{
    UserRow user;
    QString stored;
};

QList<Candidate> candidates(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(db, sql, binds);
    QList<Candidate> out;
    while (q.next())
        out.append({rowFrom(q), q.value(kSecret).toString()});
    return out;
}

// Names compared as typed and, for rows stored before names were normalized,
// trimmed and in upper case (the database's UPPER covers the ASCII letters).
const QString kSameName = u"(USN_USR = ? OR UPPER(TRIM(USN_USR)) = ?)"_s;

void rewriteSecret(const QSqlDatabase &db, const QString &column, int id, const QString &plain)
{
    // Column names are this file's own fixed texts.
    run(db, u"UPDATE DAT_USR SET "_s + column + u" = ? WHERE ID_USR = ?"_s,
        {Secrets::hash(plain), id});
}

// A key found by the old scan gets its digest; one already taken by another
// user (two rows holding the same old key) is left without, the login still
// works through the scan.
void indexKey(const QSqlDatabase &db, int id, const QString &digest)
{
    try {
        MasterKeyIndex::store(db, id, digest);
    } catch (const DbError &e) {
        if (e.cause() != DbError::Cause::Duplicate)
            throw;
    }
}

// The matching user of a master-key candidate list; rewrites its stored key
// and digest as needed.
std::optional<UserRow> matchKey(const QSqlDatabase &db, const QList<Candidate> &list,
                                const QString &masterKey, const QString &digest, bool indexed)
{
    for (const Candidate &c : list) {
        const Secrets::Match m = Secrets::verify(masterKey, c.stored);
        if (m == Secrets::Match::No)
            continue;
        if (Secrets::needsRewrite(m))
            rewriteSecret(db, u"CVM_USR"_s, c.user.id, masterKey);
        if (!indexed)
            indexKey(db, c.user.id, digest);
        return c.user;
    }
    return std::nullopt;
}

} // namespace

QString UserAccounts::normalizedName(const QString &userName)
{
    return userName.trimmed().toUpper();
}

std::optional<UserRow> UserAccounts::byPassword(const QSqlDatabase &db, const QString &userName,
                                                const QString &password)
{
    const QString name = normalizedName(userName);
    if (name.isEmpty())
        return std::nullopt;
    const QList<Candidate> list = candidates(
        db, u"SELECT "_s + kColumns + u", CNT_USR FROM DAT_USR WHERE "_s + kSameName, {name, name});
    if (list.size() != 1)
        return std::nullopt;
    const Candidate &c = list.first();
    const Secrets::Match m = Secrets::verify(password, c.stored);
    if (m == Secrets::Match::No)
        return std::nullopt;
    if (Secrets::needsRewrite(m))
        rewriteSecret(db, u"CNT_USR"_s, c.user.id, password);
    return c.user;
}

std::optional<UserRow> UserAccounts::byMasterKey(const QSqlDatabase &db, const QString &masterKey,
                                                 int excludedId)
{
    if (masterKey.isEmpty())
        return std::nullopt;
    const QString digest = MasterKeyIndex::digestOf(masterKey);
    const QString select = u"SELECT "_s + kColumns + u", CVM_USR FROM DAT_USR WHERE "_s;
    int checked = 0;
    if (const std::optional<int> holder = MasterKeyIndex::holder(db, digest)) {
        checked = *holder;
        if (checked != excludedId) {
            const QList<Candidate> one =
                candidates(db, select + u"ID_USR = ? AND CVM_USR <> ''"_s, {checked});
            if (auto user = matchKey(db, one, masterKey, digest, true))
                return user;
            // The key was changed behind the digest's back: the digest is wrong.
            MasterKeyIndex::remove(db, checked);
        }
    }
    // Keys without a digest made with this installation's key: stored before
    // digests existed, or by a station with another key file.
    const QList<Candidate> rest = candidates(
        db,
        select + u"CVM_USR <> '' AND ID_USR <> ? AND ID_USR <> ? AND NOT EXISTS (SELECT 1 "
                 u"FROM USR_CVM WHERE USR_CVM.COD_USR = DAT_USR.ID_USR AND "
                 u"USR_CVM.DGT_CVM LIKE ?) ORDER BY ID_USR"_s,
        {excludedId, checked, QString(MasterKeyIndex::ownPrefix() + u'%')});
    return matchKey(db, rest, masterKey, digest, false);
}

std::optional<UserRow> UserAccounts::byId(const QSqlDatabase &db, int id)
{
    QSqlQuery q = run(db, u"SELECT "_s + kColumns + u" FROM DAT_USR WHERE ID_USR = ?"_s, {id});
    if (!q.next())
        return std::nullopt;
    return rowFrom(q);
}

QList<int> UserAccounts::holdersOfName(const QSqlDatabase &db, const QString &userName,
                                       int excludedId)
{
    const QString name = normalizedName(userName);
    QSqlQuery q = run(db,
                      u"SELECT ID_USR FROM DAT_USR WHERE ID_USR <> ? AND "_s + kSameName +
                          u" ORDER BY ID_USR"_s,
                      {excludedId, name, name});
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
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
