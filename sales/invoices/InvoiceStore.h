#pragma once

#include "frame/widgets/PageStatement.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

// A stored invoice as a window read it before changing it.
struct StoredInvoice
{
    qint64 id = 0;          // ID_FAC
    QString number;         // IDN_FAC
    int kind = 0;           // COD_TFC: 1 local, 2 delivery
    QString state;          // EST_FAC
    int deliveryPerson = 0; // COD_DVY
    int changeStamp = 0;    // COD_EDM
};

// Reading, finding and the delivery-person change of stored invoices.
class InvoiceStore
{
public:
    static constexpr int DeliveryKind = 2;

    static std::optional<StoredInvoice> read(const QSqlDatabase &db, qint64 invoiceId);

    // The search results: the invoice with that number (IDN_FAC), or every
    // invoice of a customer by date; both walk an index.
    static PageStatement byNumber(const QString &number);
    static PageStatement byCustomer(int customerId);
    // Every customer by name, for choosing one to search by.
    static PageStatement customers();

    enum class Change { Changed, ChangedElsewhere };
    // Sets the delivery person (0 = none) and the modifying user, with a new
    // change stamp and the user-log entry, only when the invoice still carries
    // the stamp `seen` was read with; one transaction.
    static Change changeDeliveryPerson(const QSqlDatabase &db, const StoredInvoice &seen,
                                       int deliveryPerson, int userId);
};

} // namespace quendra
