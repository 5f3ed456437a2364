#include "UpgradeSteps.h"

#include "frame/Db.h"
#include "schema/DdlRenderer.h"
#include "schema/Tables.h"

#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <string_view>

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

QStringList columnNames(const TableDef &table, bool withKey)
{
    QStringList names;
    for (const ColumnDef &c : table.columns) {
        if (withKey || c.type != ColumnType::AutoKey)
            names << QString::fromLatin1(c.name);
    }
    return names;
}

// SQLite adds no key to a table that exists: the rows move to a new table
// built from today's definition, which then takes the old one's name.
void rebuildOnSqlite(const QSqlDatabase &db, const DdlRenderer &ddl, const TableDef &table)
{
    const QString name = QString::fromLatin1(table.name);
    const QByteArray staging = QByteArray(table.name) + "_KEYED";
    TableDef keyed = table;
    keyed.name = staging.constData();
    keyed.indexes.clear();
    const QString columns = columnNames(table, false).join(u", "_s);
    run(db, u"DROP TABLE IF EXISTS "_s + QString::fromLatin1(staging));
    run(db, ddl.createTable(keyed));
    run(db, u"INSERT INTO "_s + QString::fromLatin1(staging) + u" ("_s + columns + u") SELECT "_s +
                columns + u" FROM "_s + name + u" ORDER BY rowid"_s);
    run(db, u"DROP TABLE "_s + name);
    run(db, u"ALTER TABLE "_s + QString::fromLatin1(staging) + u" RENAME TO "_s + name);
    for (const QString &sql : ddl.createIndexes(table))
        run(db, sql);
}

void placeTables(const QSqlDatabase &db, const DdlRenderer &ddl)
{
    const TableDef &table = *findTable("DAT_MSS");
    if (db.record(u"DAT_MSS"_s).contains(u"POS_MSS"_s))
        return;
    const auto place =
        std::find_if(table.columns.begin(), table.columns.end(),
                     [](const ColumnDef &c) { return std::string_view(c.name) == "POS_MSS"; });
    run(db, u"ALTER TABLE DAT_MSS ADD COLUMN "_s + ddl.columnDefinition(*place, false));
    // Each table stays on the button it had, which was its id.
    run(db, u"UPDATE DAT_MSS SET POS_MSS = ID_MSS WHERE ID_MSS > 0"_s);
    for (const QString &sql : ddl.createIndexes(table))
        run(db, sql);
}

} // namespace

// A cluster refuses rows without a key under strict settings, and replicates
// them slowly and unsafely otherwise: these tables get a numbered key. The
// web export's staging tables keep their columns, which the web site imports
// as they are. A table's button is its own place, not its id, which a
// cluster numbers in steps of the node count.
void upgradeTo10ClusterReady(const QSqlDatabase &db)
{
    const DdlRenderer ddl(engineOf(db));
    placeTables(db, ddl);
    for (const char *name : {"SIS_VER", "DAT_CUENTA", "DAT_RIO", "MDA_DTA", "CNS_PMT"}) {
        const TableDef &table = *findTable(name);
        const ColumnDef &key = table.columns.front();
        if (db.record(QString::fromLatin1(name)).contains(QString::fromLatin1(key.name)))
            continue;
        if (isSqlite(db)) {
            rebuildOnSqlite(db, ddl, table);
        } else {
            run(db, u"ALTER TABLE "_s + QString::fromLatin1(name) + u" ADD COLUMN "_s +
                        ddl.columnDefinition(key, true) + u" PRIMARY KEY FIRST"_s);
        }
    }
}

} // namespace quendra::schema
