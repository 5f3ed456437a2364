#pragma once

#include "audit/dgii/files/TaxMonth.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

namespace quendra::ecf {

// One line of a stored invoice (FAC_DTA), in the invoice's currency.
struct SaleLine
{
    int quantity = 0;
    QString product;
    Money price;
    Money value;
};

// The business issuing the documents (DAT_CMP).
struct Issuer
{
    QString rnc; // digits only
    QString name;
    QString address;
    QString phone;
    QString email;
};

// Everything an electronic receipt says about one stored invoice: the figures
// the monthly tax files read (StoredInvoice) and what only the document needs.
struct StoredSale
{
    taxreports::StoredInvoice invoice;
    Issuer issuer;
    QString buyerName;               // the company for receipts made out to one, else the customer
    invoicing::Rate taxPercent;      // IMP_FAC
    invoicing::Rate discountPercent; // DES_FAC
    invoicing::Rate surcharge1Value; // PMT1_FAC: a percentage or a fixed amount
    invoicing::Rate surcharge2Value; // PMT2_FAC
    bool surcharge1IsPercentage = true;
    bool surcharge2IsPercentage = true;
    QString surcharge1Name;
    QString surcharge2Name;
    QList<SaleLine> lines;
};

class StoredSaleReader
{
public:
    // Nothing when there is no such invoice. Throws DbError.
    static std::optional<StoredSale> read(const QSqlDatabase &db, qint64 invoiceId);
};

} // namespace quendra::ecf
