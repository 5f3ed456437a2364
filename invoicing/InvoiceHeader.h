#pragma once

#include "OrderHeader.h"

#include <QSqlDatabase>
#include <optional>

namespace quendra::invoicing {

// The header of a delivery order or a stored invoice (DAT_FAC) while a
// delivery screen edits it. A new order is not stored until it is saved.
struct InvoiceHeader : OrderHeader
{
    qint64 invoiceId = 0; // ID_FAC; 0 for a new order
    QString identity;     // IDN_FAC
    int kind = 2;         // COD_TFC: 1 table, 2 delivery
    int table = 0;        // COD_MSS
    int deliveryPerson = 0;
    QString taken;       // HRA_FAC
    int creator = 0;     // COD_USR1
    int modifier = 0;    // COD_USR2
    Money totalDecrease; // VDF_FAC

    static std::optional<InvoiceHeader> load(const QSqlDatabase &db, qint64 invoiceId);
    // A new delivery order for the working date, shift and register, with the
    // parameters' tax, surcharges, portion and exchange rates.
    static InvoiceHeader newDeliveryOrder(const QSqlDatabase &db, const QDate &workingDate,
                                          int shift, int cashRegister, int userId,
                                          const QString &now);
};

} // namespace quendra::invoicing
