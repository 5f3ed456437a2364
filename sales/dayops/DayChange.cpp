/*
 * Moves the workstation to a new working date and shift in one step. Inside a transaction on each
 * database, it reads the local DAT_LPM row, checks the shift and the date, and only then writes
 * DAT_LPM locally and DAT_PMT on the shared side and logs the change. Both commits come last; any
 * refusal returns before either of them.
 */
#include "DayChange.h"

#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserLog.h"

using namespace Qt::StringLiterals;

namespace quendra {

DayChange::Outcome DayChange::apply(const QSqlDatabase &shared, const QSqlDatabase &local,
                                    const QDate &date, int shift, int userId)
{
    Transaction sharedWrite(shared);
    Transaction localWrite(local);
    const auto row = firstRow(local, u"SELECT FCH_TRN, COD_TRN, COD_EDM FROM DAT_LPM"_s);
    if (!row)
        return Outcome::NoShiftRow;
    // Shift 0 means no shift was chosen; otherwise the shift must still exist in DAT_TRN.
    if (shift == 0 || !exists(shared, u"SELECT 1 FROM DAT_TRN WHERE ID_TRN = ?"_s, {shift}))
        return Outcome::NoShift;
    const QDate working = row->value(0).toDate();
    // An invalid stored date accepts any valid date; otherwise, for a working date of the 10th,
    // the 9th is refused while the 10th with another shift passes.
    if (!date.isValid() || (working.isValid() && working > date))
        return Outcome::EarlierDate;
    if (working == date && row->value(1).toInt() == shift)
        return Outcome::SameDateAndShift;

    run(local, u"UPDATE DAT_LPM SET COD_TRN = ?, FCH_TRN = ?, COD_EDM = ?"_s,
        {shift, date, Random::changeStamp(row->value(2).toInt())});
    run(shared, u"UPDATE DAT_PMT SET COD_TRN = ?, FCH_TRN = ?"_s, {shift, date});
    registrar_bitacora(shared, userId, u"Cambio de Turno via el cambio de día."_s);
    // The shared database is the one that can fail at the end (a server gone);
    // the local file commits after it.
    sharedWrite.commit();
    localWrite.commit();
    return Outcome::Changed;
}

} // namespace quendra
