#include "UpgradeSteps.h"

#include "frame/Db.h"
#include "schema/StockSummary.h"

namespace quendra::schema {

// Stock is read from PDT_MOV from this version on: the table and its triggers
// come first, then the summary of the history so far. SQLite upgrades inside
// the initializer's transaction; MariaDB commits DDL as it goes, so the build
// gets a transaction of its own there.
void upgradeTo4StockSummary(const QSqlDatabase &db)
{
    StockSummary::install(db);
    if (isSqlite(db)) {
        StockSummary::rebuild(db);
        return;
    }
    Transaction tx(db);
    StockSummary::rebuild(db);
    tx.commit();
}

} // namespace quendra::schema
