/*
 * A no-change update of the shift's row locks it within the caller's transaction.
 */
#include "ShiftLock.h"

#include "Db.h"

using namespace Qt::StringLiterals;

namespace quendra {

void queueOnShift(const QSqlDatabase &db, int shiftId)
{
    run(db, u"UPDATE DAT_TRN SET COD_EDM = COD_EDM WHERE ID_TRN = ?"_s, {shiftId});
}

} // namespace quendra
