#pragma once

#include "ElectronicReceipts.h"
#include "InvoiceHeader.h"

#include <QDateTime>

namespace quendra::invoicing {

// "&Aceptar" of the delivery screens: a new delivery order stored in process,
// an edited invoice stored again, or an order in process updated. One
// transaction: the row, its receipt number claimed, its lines stored once, the
// removal log and the user log; or nothing at all.
class DeliverySaving
{
public:
    enum class Mode { NewOrder, EditedInvoice, OrderInProcess };
    enum class Outcome {
        Saved,
        // Another station changed the row meanwhile, or dispatched the order.
        Changed,
        NoReceiptNumber,
        // A new order: the shift's cash count began before it could be stored.
        CashCountMade,
        // The number is electronic and its document could not be signed and
        // stored; `message` says why.
        NotSigned,
    };
    struct Request
    {
        Mode mode = Mode::NewOrder;
        int workingId = 0;
        qint64 previousNumber = 0; // NCCL_Ant
        Money previousTotal;       // TOT_Ant
        int userId = 0;
        QDateTime now;
        // Issues the document of an electronic number; without it such a
        // save is refused.
        ElectronicReceipts *receipts = nullptr;
    };
    struct Result
    {
        Outcome outcome = Outcome::Changed;
        qint64 invoiceId = 0;
        QString identity;
        qint64 receiptId = 0;
        QString receiptNumber;
        QString message; // NotSigned: the cause, for the cashier
    };

    static Result save(const QSqlDatabase &db, InvoiceHeader &order, const Request &request);
};

} // namespace quendra::invoicing
