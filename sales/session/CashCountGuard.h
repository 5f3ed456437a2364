#pragma once

#include "ShiftContext.h"

namespace quendra {

// No sale is booked to a shift whose cash count has been made, and a cash count
// is made only when nothing of the register is left open.
class CashCountGuard
{
public:
    enum class Refusal { None, CountMade, DeliveriesPending, AccountsOpen };

    // A count saved or being counted: the shift takes no more sales.
    static bool countExists(const QSqlDatabase &db, const ShiftContext &shift);
    // A count saved: the shift is closed and may change.
    static bool countSaved(const QSqlDatabase &db, const ShiftContext &shift);
    // What stops a new cash count, checked in the order the user is told.
    static Refusal newCountRefusal(const QSqlDatabase &db, const ShiftContext &shift);
    // The new count's row, claimed inside one write transaction with the checks
    // repeated there, so two stations cannot both start a count of one shift.
    // It is being counted, not valid, until its window saves it.
    // Returns its id, or 0 with `refusal` set when a check fails.
    static qint64 startCount(const QSqlDatabase &db, const ShiftContext &shift, int userId,
                             Refusal *refusal);
};

} // namespace quendra
