#pragma once

#include "AccountHeader.h"
#include "ElectronicReceipts.h"

#include <QDateTime>

namespace quendra::invoicing {

// "&Facturar": a table account becomes an invoice in one transaction — the
// account freed, the invoice stored, its receipt number claimed, the lines
// moved, the user log written — or nothing changes at all.
class TableClosing
{
public:
    enum class Outcome {
        Closed,
        // Another station closed, released or changed the account meanwhile.
        AccountChanged,
        NoReceiptNumber,
        // The shift's cash count began before this closing could store it.
        CashCountMade,
        // The user may not close an account into an invoice (group above 4).
        NotAllowed,
        // The number is electronic and its document could not be signed and
        // stored; `message` says why.
        NotSigned,
    };
    struct Result
    {
        Outcome outcome = Outcome::AccountChanged;
        qint64 invoiceId = 0;
        QString identity; // IDN_FAC
        qint64 receiptId = 0;
        QString receiptNumber;
        QTime billTime;  // HRA2_FAC as stored: the pre-bill's time, or now
        QString message; // NotSigned: the cause, for the cashier
    };

    // `account` holds the screen's figures; on success it carries the new
    // change stamp and state "FC". An electronic number's document is issued
    // through `receipts`; without it such a closing is refused.
    static Result close(const QSqlDatabase &db, AccountHeader &account, int userId,
                        const QDateTime &now, ElectronicReceipts *receipts = nullptr);
};

} // namespace quendra::invoicing
