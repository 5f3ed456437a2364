#include "Initializer.h"

#include "DdlRenderer.h"
#include "DemoCatalog.h"
#include "DemoSite.h"
#include "Migrations.h"
#include "ReferenceData.h"
#include "SqlRows.h"
#include "Tables.h"
#include "frame/Clock.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/SchemaVersion.h"
#include "frame/Secrets.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

constexpr int kGeneratedPasswordLength = 10;

// The demo goes only into a database that has no menu, tables or receipt
// sequences yet, so it is added once and never mixes with real data.
bool demoWanted(const QSqlDatabase &db)
{
    return rowCount(db, u"DAT_PPP"_s) == 0 && rowCount(db, u"DAT_MSS"_s) == 0 &&
           rowCount(db, u"DAT_NCF"_s) == 0;
}

} // namespace

int storedVersion(const QSqlDatabase &db)
{
    return Migrations::storedVersion(db);
}

InitResult initialize(const QSqlDatabase &db, const InitOptions &options)
{
    InitResult result;
    result.fromVersion = Migrations::storedVersion(db);
    Migrations::ensureSupported(result.fromVersion);
    result.created = result.fromVersion == 0;

    // SQLite runs DDL inside the transaction; MariaDB commits each DDL statement
    // on its own, so there the idempotent DDL runs first and the rows after.
    std::optional<Transaction> tx;
    if (isSqlite(db))
        tx.emplace(db);
    Migrations::migrate(db, result.fromVersion);
    if (!tx)
        tx.emplace(db);

    ReferenceData::ensure(db);
    if (!ReferenceData::administratorExists(db)) {
        QString password = options.adminPassword;
        if (password.isEmpty()) {
            password = Secrets::generatePassword(kGeneratedPasswordLength);
            result.generatedPassword = password;
        }
        result.adminCreated = ReferenceData::ensureAdministrator(db, password);
    }
    if (options.demo && demoWanted(db)) {
        DemoCatalog::add(db);
        DemoSite::add(db);
        result.demoAdded = true;
    }
    tx->commit();
    // Statistics of data that is there: an upgraded database or the demo (an
    // empty one would only teach the planner that every table is empty).
    if ((!result.created && result.fromVersion != kSchemaVersion) || result.demoAdded)
        refreshPlannerStatistics(db, true);
    return result;
}

void initializeLocalShiftFile(const QSqlDatabase &lpm, const QSqlDatabase &shared)
{
    const DdlRenderer ddl(engineOf(lpm));
    run(lpm, ddl.createTable(localShiftTable()));
    if (rowCount(lpm, u"DAT_LPM"_s) > 0)
        return;
    const int firstShift = scalar(shared, u"SELECT MIN(ID_TRN) FROM DAT_TRN"_s).toInt();
    insertRow(lpm, u"DAT_LPM"_s, u"COD_TRN, FCH_TRN, COD_CJA, COD_EDM"_s,
              {firstShift, Clock::today(), 1, 0});
}

} // namespace quendra::schema
