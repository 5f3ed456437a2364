#include "UpgradeSteps.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

// Stored orders no longer keep working lines (an edit copies the stored ones
// under its own working id), so the copies older versions left under invoice
// ids go. A count generated but never saved is being counted, not valid.
void upgradeTo7WorkingLines(const QSqlDatabase &db)
{
    run(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC > 0"_s);
    run(db, u"UPDATE DAT_CDE SET EST_CDE = 2 WHERE EST_CDE = 1 AND COALESCE(COD_EDM, 0) = 0"_s);
}

} // namespace quendra::schema
