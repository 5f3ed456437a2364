/*
 * Keeps the schema version in SIS_VER and moves a database forward to kSchemaVersion.
 * storedVersion reads the number, and ensureSupported refuses a newer one before anything runs.
 * migrate then either builds the whole current schema for an empty database, or applies in list
 * order each upgrade step above the stored version, writing the new number after each step.
 */
#include "Migrations.h"

#include "DdlRenderer.h"
#include "StockSummary.h"
#include "Tables.h"
#include "frame/Db.h"
#include "frame/SchemaVersion.h"
#include "upgrades/UpgradeSteps.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

// One step from version `to - 1` to `to`. Version 1 is the creation itself;
// later versions append their step here (ALTER TABLE ..., new tables, data fixes).
struct UpgradeStep
{
    int to;
    void (*apply)(const QSqlDatabase &db);
};

const std::vector<UpgradeStep> &upgradeSteps()
{
    // The steps must stay in ascending order of to, because migrate applies them in list order and
    // records each step's number as it goes.
    static const std::vector<UpgradeStep> steps = {
        {2, upgradeTo2LoginThrottle},  {3, upgradeTo3UserHardening},
        {4, upgradeTo4StockSummary},   {5, upgradeTo5Audit},
        {6, upgradeTo6UniqueSales},    {7, upgradeTo7WorkingLines},
        {8, upgradeTo8ExportLock},     {9, upgradeTo9VoidReason},
        {10, upgradeTo10ClusterReady}, {11, upgradeTo11ElectronicReceipts},
    };
    return steps;
}

} // namespace

bool Migrations::tableExists(const QSqlDatabase &db, const QString &name)
{
    // SQLite lists its tables in sqlite_master; the other engine is asked through
    // information_schema, limited to the current database.
    if (isSqlite(db)) {
        return exists(db, u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s,
                      {name});
    }
    return exists(db,
                  u"SELECT 1 FROM information_schema.TABLES "
                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"_s,
                  {name});
}

int Migrations::storedVersion(const QSqlDatabase &db)
{
    if (!tableExists(db, u"SIS_VER"_s))
        return 0;
    // MAX keeps the result to one number even if the table holds several rows.
    return scalar(db, u"SELECT MAX(VER_SIS) FROM SIS_VER"_s).toInt();
}

void Migrations::ensureSupported(int stored)
{
    if (stored > kSchemaVersion) {
        throw DbError(u"La base de datos tiene la version %1 del esquema, mas nueva que la "
                      "version %2 que admite este programa. Instale la version actual de los "
                      "programas; la base de datos no se ha modificado."_s.arg(stored)
                          .arg(kSchemaVersion));
    }
}

void Migrations::migrate(const QSqlDatabase &db, int from)
{
    ensureSupported(from);
    if (from == 0) {
        createCurrentSchema(db);
        setVersion(db, kSchemaVersion);
        return;
    }
    // Example: a database at version 8 with a kSchemaVersion of 11 runs steps 9, 10 and 11, in
    // that order; a step numbered above kSchemaVersion is skipped.
    for (const UpgradeStep &step : upgradeSteps()) {
        if (step.to <= from || step.to > kSchemaVersion)
            continue;
        step.apply(db);
        // The version is written after each step rather than once at the end, so each step's
        // number is recorded as soon as that step has been applied.
        setVersion(db, step.to);
    }
}

void Migrations::createCurrentSchema(const QSqlDatabase &db)
{
    // Tables and their indexes come first; the receipt number view and the stock triggers are
    // created only after every table exists.
    const DdlRenderer ddl(engineOf(db));
    for (const TableDef &table : sharedTables()) {
        run(db, ddl.createTable(table));
        for (const QString &sql : ddl.createIndexes(table))
            run(db, sql);
    }
    for (const QString &sql : ddl.createReceiptNumberView())
        run(db, sql);
    StockSummary::createTriggers(db);
}

void Migrations::setVersion(const QSqlDatabase &db, int version)
{
    // SIS_VER keeps the version in one row. It is updated when any row exists and inserted
    // otherwise, so repeated calls never add a second row.
    if (exists(db, u"SELECT 1 FROM SIS_VER"_s))
        run(db, u"UPDATE SIS_VER SET VER_SIS = ?"_s, {version});
    else
        run(db, u"INSERT INTO SIS_VER (VER_SIS) VALUES (?)"_s, {version});
}

} // namespace quendra::schema
