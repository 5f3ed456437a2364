#include "UpgradeSteps.h"

#include "frame/Db.h"
#include "schema/DdlRenderer.h"
#include "schema/Tables.h"

#include <QSqlRecord>
#include <algorithm>
#include <string_view>

using namespace Qt::StringLiterals;

namespace quendra::schema {

// A void stores why it was made (the authority's reason code); earlier voids
// keep 0, which the monthly voids report lists for the owner to check.
void upgradeTo9VoidReason(const QSqlDatabase &db)
{
    if (db.record(u"DAT_FAC"_s).contains(u"TAN_FAC"_s))
        return;
    const TableDef *table = findTable("DAT_FAC");
    const auto column =
        std::find_if(table->columns.begin(), table->columns.end(),
                     [](const ColumnDef &c) { return std::string_view(c.name) == "TAN_FAC"; });
    const DdlRenderer ddl(engineOf(db));
    run(db, u"ALTER TABLE DAT_FAC ADD COLUMN "_s + ddl.columnDefinition(*column, false));
}

} // namespace quendra::schema
