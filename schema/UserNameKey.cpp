/*
 * Finds users whose names collide and, when none do, puts a unique index on DAT_USR.USN_USR.
 * Collisions are gathered twice: once by the program's normalized form and once by the engine's
 * own equality through a self-join. They are merged per normalized name, with each id listed once.
 * ensure checks the index first, then the collisions, and only when there are none rewrites names
 * to normalized form, drops the same-named index and creates the unique one.
 */
#include "UserNameKey.h"

#include "DdlRenderer.h"
#include "Tables.h"
#include "frame/Db.h"
#include "frame/UserAccounts.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

const IndexDef kNameKey{{"USN_USR"}, true};

QString keyName()
{
    return DdlRenderer::indexName(*findTable("DAT_USR"), kNameKey);
}

struct StoredName
{
    int id;
    QString name;
};

// Ordered by id, so the first row seen for a name holds its lowest id.
QList<StoredName> storedNames(const QSqlDatabase &db)
{
    QSqlQuery q = run(db, u"SELECT ID_USR, USN_USR FROM DAT_USR ORDER BY ID_USR"_s);
    QList<StoredName> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

// Keeps each id once. With users 4, 7 and 9 sharing a name, the first pass adds 4-7 and 4-9 and
// the join adds 4-7, 4-9 and 7-9, leaving [4, 7, 9].
void addShared(QMap<QString, QList<int>> &shared, const QString &name, int a, int b)
{
    QList<int> &ids = shared[name];
    for (int id : {a, b}) {
        if (!ids.contains(id))
            ids.append(id);
    }
}

} // namespace

QList<SharedUserName> UserNameKey::sharedNames(const QSqlDatabase &db)
{
    QMap<QString, QList<int>> shared;
    // By this program's rule: trimmed, upper case.
    QMap<QString, int> first;
    for (const StoredName &row : storedNames(db)) {
        const QString name = UserAccounts::normalizedName(row.name);
        if (first.contains(name))
            addShared(shared, name, first.value(name), row.id);
        else
            first.insert(name, row.id);
    }
    // By the engine's own comparison, which its unique key follows (MariaDB
    // also takes accented and plain letters for the same).
    QSqlQuery q = run(db, u"SELECT a.ID_USR, b.ID_USR, a.USN_USR FROM DAT_USR a INNER JOIN "
                          u"DAT_USR b ON b.USN_USR = a.USN_USR AND b.ID_USR > a.ID_USR"_s);
    while (q.next())
        addShared(shared, UserAccounts::normalizedName(q.value(2).toString()), q.value(0).toInt(),
                  q.value(1).toInt());
    QList<SharedUserName> out;
    for (auto it = shared.cbegin(); it != shared.cend(); ++it) {
        QList<int> ids = it.value();
        std::sort(ids.begin(), ids.end());
        out.append({it.key(), ids});
    }
    return out;
}

bool UserNameKey::isUnique(const QSqlDatabase &db)
{
    if (isSqlite(db))
        return scalar(db, u"SELECT \"unique\" FROM pragma_index_list('DAT_USR') WHERE name = ?"_s,
                      {keyName()})
                   .toInt() == 1;
    // MariaDB gives one row per indexed column. MIN is 0 only when the index is unique, and NULL
    // when no index has that name, which counts as not unique.
    const QVariant nonUnique = scalar(db,
                                      u"SELECT MIN(NON_UNIQUE) FROM information_schema.STATISTICS "
                                      u"WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = "
                                      u"'DAT_USR' AND INDEX_NAME = ?"_s,
                                      {keyName()});
    return !nonUnique.isNull() && nonUnique.toInt() == 0;
}

QList<SharedUserName> UserNameKey::ensure(const QSqlDatabase &db)
{
    if (isUnique(db))
        return {};
    const QList<SharedUserName> shared = sharedNames(db);
    if (!shared.isEmpty())
        return shared;
    // Names are rewritten before the unique index exists, and only when no two collide, so no
    // update can produce a duplicate.
    for (const StoredName &row : storedNames(db)) {
        const QString name = UserAccounts::normalizedName(row.name);
        if (name != row.name)
            run(db, u"UPDATE DAT_USR SET USN_USR = ? WHERE ID_USR = ?"_s, {name, row.id});
    }
    // The plain index of older versions carries the same name.
    const QString drop = u"DROP INDEX IF EXISTS "_s + keyName();
    run(db, isSqlite(db) ? drop : drop + u" ON DAT_USR"_s);
    run(db, u"CREATE UNIQUE INDEX "_s + keyName() + u" ON DAT_USR (USN_USR)"_s);
    return {};
}

} // namespace quendra::schema
