#include "UniqueIndex.h"
#include "UpgradeSteps.h"

#include "frame/Db.h"
#include "schema/DdlRenderer.h"
#include "schema/Tables.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

// An invoice's identity and a receipt number are each stored once; the sales
// queries get their covering indexes. The
// identity grows to carry a suffix when two stations close in the same second,
// and rows that never had one hold NULL so the key leaves them alone.
void upgradeTo6UniqueSales(const QSqlDatabase &db)
{
    const DdlRenderer ddl(engineOf(db));
    if (!isSqlite(db))
        run(db, u"ALTER TABLE DAT_FAC MODIFY IDN_FAC VARCHAR(25) NULL DEFAULT NULL"_s);
    run(db, u"UPDATE DAT_FAC SET IDN_FAC = NULL WHERE IDN_FAC = ''"_s);
    makeUnique(db, ddl, "DAT_FAC", {"IDN_FAC"});
    makeUnique(db, ddl, "NCF_CTL", {"NCF_NCF"});
    // The sales queries' covering indexes.
    for (const QString &sql : ddl.createIndexes(*findTable("FAC_DTA")))
        run(db, sql);
}

} // namespace quendra::schema
