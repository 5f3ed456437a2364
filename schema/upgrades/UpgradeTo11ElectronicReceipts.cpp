#include "UpgradeSteps.h"

#include "frame/Db.h"
#include "schema/DdlRenderer.h"
#include "schema/Migrations.h"
#include "schema/Tables.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

// Electronic receipts are signed and kept by the closing from this version on.
void upgradeTo11ElectronicReceipts(const QSqlDatabase &db)
{
    if (Migrations::tableExists(db, u"DAT_ECF"_s))
        return;
    const TableDef *table = findTable("DAT_ECF");
    const DdlRenderer ddl(engineOf(db));
    run(db, ddl.createTable(*table));
    for (const QString &statement : ddl.createIndexes(*table))
        run(db, statement);
}

} // namespace quendra::schema
