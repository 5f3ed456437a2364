#pragma once

#include <QDate>
#include <QSqlDatabase>

namespace quendra {

// Sets the workstation's working date and shift by hand: its own row in the
// local shift file and the date and shift published in the parameters.
class DayChange
{
public:
    enum class Outcome {
        Changed,
        NoShiftRow,       // the local shift file has no row to change
        NoShift,          // no shift chosen, or it is gone
        EarlierDate,      // before the working date
        SameDateAndShift, // nothing would change
    };

    // Both rows change or neither: the shared write and the local one are
    // committed together at the end. Throws DbError (nothing changed then).
    static Outcome apply(const QSqlDatabase &shared, const QSqlDatabase &local, const QDate &date,
                         int shift, int userId);
};

} // namespace quendra
