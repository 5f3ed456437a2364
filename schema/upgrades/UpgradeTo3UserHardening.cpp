#include "UpgradeSteps.h"

#include "frame/Db.h"
#include "frame/WorkingRows.h"
#include "schema/DdlRenderer.h"
#include "schema/Tables.h"
#include "schema/UserNameKey.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

void createTable(const QSqlDatabase &db, const char *name)
{
    const DdlRenderer ddl(engineOf(db));
    const TableDef &table = *findTable(name);
    run(db, ddl.createTable(table));
    for (const QString &sql : ddl.createIndexes(table))
        run(db, sql);
}

// Working rows left by programs that did not claim them yet belong to nobody
// alive: claimed for session 0, which never exists, they go at the next clean-up.
void claimLeftovers(const QSqlDatabase &db)
{
    for (const WorkingRows::Table &t : WorkingRows::tables()) {
        const QString table = QString::fromLatin1(t.name);
        const QString key = QString::fromLatin1(t.keyColumn);
        QSqlQuery q = run(db, u"SELECT DISTINCT "_s + key + u" FROM "_s + table + u" WHERE "_s +
                                  key + u" < 0"_s);
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        for (int id : ids) {
            if (WorkingRows::isClaimed(db, t, id))
                continue; // a step repeated after it stopped half way
            run(db,
                u"INSERT INTO SIS_WRK (TBL_WRK, COD_WRK, COD_SES, INI_WRK) VALUES (?, ?, 0, 0)"_s,
                {table, id});
        }
    }
}

} // namespace

// Master-key digests, sessions and working-id claims; user names brought to
// their stored form and kept unique (unless two users share one: quendra-db
// reports them and adds the key once they are renamed).
void upgradeTo3UserHardening(const QSqlDatabase &db)
{
    for (const char *table : {"USR_CVM", "SIS_SES", "SIS_WRK"})
        createTable(db, table);
    UserNameKey::ensure(db);
    claimLeftovers(db);
}

} // namespace quendra::schema
