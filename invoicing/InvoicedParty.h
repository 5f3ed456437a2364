#pragma once

#include "Rate.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra::invoicing {

// The columns of an order that say whom it is made out to.
struct PartyFields
{
    int customer = 1;     // COD_CLT
    QString customerName; // NOM_CLT (the sub-customer's name)
    QString document;     // DCL_CLT
    QString address;      // DIR_FAC
    int subCustomer = 1;  // COD_SCLT
    int company = 0;      // COD_CCMP; -1 = a company is still to be chosen
    int receiptType = 1;  // NCTP_CLT: 1 consumer, 2 tax credit, 3 government, 4 special regime
    Rate taxPercent;      // IMP_FAC
    Rate surcharge1;      // PMT1_FAC
};

// What an invoice screen remembers between two applications of the logic.
struct PartyMemory
{
    int lastCustomer = 0;     // CLT_Ant
    int lastCompany = 0;      // CCMP_Ant
    int lastDocumentType = 0; // TDCL_Ant
};

// Customer, sub-customer, company, document type and receipt type of an order,
// as every invoice screen of both sales programs applies them. Reads the
// database; writes only the fields it is given.
class InvoicedParty
{
public:
    struct CustomerResult
    {
        QString phone;                    // TL1_CLT for the phone box
        bool subCustomersEnabled = false; // SUB_CLT
    };

    // The customer in `fields.customer`: document, address (kept when the same
    // customer is applied again and an address was typed), surcharge 1 (0 without
    // EP1_CLT; the parameter's value when the surcharge field is read-only), the
    // default sub-customer when it has none to choose, then the sub-customer.
    static CustomerResult applyCustomer(const QSqlDatabase &db, PartyFields &fields,
                                        PartyMemory &memory, bool surchargeEditable);
    // Its name, and the tax: the parameter's rate when it pays tax, 0 otherwise.
    static void applySubCustomer(const QSqlDatabase &db, PartyFields &fields);
    // Document and document type of the company; the type, or nullopt when the
    // company does not exist.
    static std::optional<int> applyCompany(const QSqlDatabase &db, PartyFields &fields);

    // The receipt-type dialog's choice: 1 clears the company; 2 to 4 mark a
    // company as still to be chosen when there was none.
    static void chooseReceiptType(PartyFields &fields, int receiptType);

    // The document box's input mask and its empty text for a document type.
    static QString documentMask(int documentType);
    static QString emptyDocumentText(int documentType);

    // Customer id by telephone as typed; nullopt when the text holds no digit
    // or nobody has that number.
    static std::optional<int> customerByPhone(const QSqlDatabase &db, const QString &phone);
    // Company id by document number, compared on its digits alone, so
    // "101-00000-1" and "101000001" are one company.
    static std::optional<int> companyByDocument(const QSqlDatabase &db, const QString &document);
    // A company found in the tax registry, stored as typed (bound, so names with
    // quotes and accents are kept). Returns its id.
    static qint64 addCompany(const QSqlDatabase &db, const QString &name, int documentType,
                             const QString &document);
};

} // namespace quendra::invoicing
