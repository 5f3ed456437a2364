#pragma once

#include <QDate>
#include <QSqlDatabase>

namespace quendra {

// A working date and shift.
struct DayShift
{
    QDate date;
    int shift = 0;
};

// Moves a day's invoices to another working date and shift: every invoice of
// the origin date and shift whose register has no valid cash count there.
// Counted invoices stay where their count found them, and nothing is moved
// into a shift its register has already counted.
class InvoiceMove
{
public:
    enum class Outcome {
        Moved,
        NoWorkingDate,        // the workstation's working date cannot be read
        LaterThanWorkingDate, // the destination is after the working date
        SameAsOrigin,         // the destination is the origin
        NoShift,              // a shift not chosen
        NoInvoices,           // nothing on the origin date and shift
        AllCounted,           // every invoice there is in a cash count
        OnlyCreditReceipts,   // every invoice to move carries a tax credit receipt
        DestinationCounted,   // a register of the invoices has counted the destination
    };
    struct Result
    {
        Outcome outcome = Outcome::NoInvoices;
        int moved = 0;
    };

    // One transaction: the checks and the move see the same rows. Throws DbError.
    static Result apply(const QSqlDatabase &db, const DayShift &origin, const DayShift &destination,
                        const QDate &workingDate, int userId);
};

} // namespace quendra
