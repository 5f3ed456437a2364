#pragma once

#include <QDate>
#include <QSqlDatabase>

namespace quendra::invoicing {

// DAT_CDE.EST_CDE: a count is valid only once saved; while its window is open
// it is being counted, and the shift already takes no more sales.
enum class CashCountState { Voided = 0, Saved = 1, Counting = 2 };

// The checks a sale repeats inside the transaction that stores it, so that
// what another station committed meanwhile decides, not what the screen saw.
struct SaleGuards
{
    // Whether the cash count of that date, shift and register has begun
    // (saved or being counted). With `holdShift`, inside a write transaction:
    // the shift's row is held against a count starting until this transaction
    // ends, and the answer reflects every count committed before.
    static bool cashCountBegun(const QSqlDatabase &db, const QDate &date, int shift,
                               int cashRegister, bool holdShift);
    // Only groups 1 to 4 close an account into an invoice.
    static bool mayInvoice(const QSqlDatabase &db, int userId);
    static constexpr int LastInvoicingGroup = 4;
};

} // namespace quendra::invoicing
