#include "UniqueIndex.h"
#include "UpgradeSteps.h"

#include "frame/Db.h"
#include "schema/DdlRenderer.h"
#include "schema/Tables.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

void addIndexes(const QSqlDatabase &db, const DdlRenderer &ddl, const char *table)
{
    for (const QString &sql : ddl.createIndexes(*findTable(table)))
        run(db, sql);
}

} // namespace

// The audit program's reports filter and page in the database: the indexes
// that back each filter and order, and the unique date-and-shift keys of the
// adjustments.
void upgradeTo5Audit(const QSqlDatabase &db)
{
    const DdlRenderer ddl(engineOf(db));
    for (const char *table : {"DAT_FAC", "FAC_DTA2", "FAC_CLD", "DAT_CDE"})
        addIndexes(db, ddl, table);
    // One adjustment per date and shift.
    makeUnique(db, ddl, "DAT_ACE", {"FCH_ACE", "COD_TRN"});
    makeUnique(db, ddl, "DAT_ACT", {"FCH_ACT", "COD_TRN"});
}

} // namespace quendra::schema
