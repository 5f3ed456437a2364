#include "UpgradeSteps.h"

#include "schema/DdlRenderer.h"
#include "schema/Tables.h"

namespace quendra::schema {

// Failed logins are counted per station in SIS_ITL from this version on.
void upgradeTo2LoginThrottle(const QSqlDatabase &db)
{
    const TableDef *table = findTable("SIS_ITL");
    const DdlRenderer ddl(engineOf(db));
    run(db, ddl.createTable(*table));
    for (const QString &sql : ddl.createIndexes(*table))
        run(db, sql);
}

} // namespace quendra::schema
