#include "UpgradeSteps.h"

#include "schema/DdlRenderer.h"
#include "schema/Tables.h"

namespace quendra::schema {

// The web report export takes its turn through REX_LCK from this version on.
void upgradeTo8ExportLock(const QSqlDatabase &db)
{
    const TableDef *table = findTable("REX_LCK");
    const DdlRenderer ddl(engineOf(db));
    run(db, ddl.createTable(*table));
}

} // namespace quendra::schema
