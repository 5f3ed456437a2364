#pragma once

#include <QSqlDatabase>

namespace quendra {

// Voids a stored invoice: its state becomes "AN" for good. It keeps its
// receipt number (used), its lines and its totals; only the stock it moved is
// given back, by the stock summary's own rules.
class InvoiceVoid
{
public:
    enum class Outcome {
        Voided,
        AlreadyVoided, // voided before, here or at another station
        Counted,       // its register has a valid cash count of its date and shift
        Missing,       // no such invoice
        NoReason,      // the reason is not one of the authority's codes
    };

    // One conditional UPDATE decides, with the user-log row in the same
    // transaction. `reason` is the authority's void reason code (1-10), kept
    // with the void for the monthly report. Throws DbError.
    static Outcome apply(const QSqlDatabase &db, qint64 invoiceId, int userId, int reason);
};

} // namespace quendra
