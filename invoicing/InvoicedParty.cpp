/*
 * Fills an order's party fields from the customer, sub-customer and company tables, and finds or
 * adds customers and companies. applyCustomer also sets the sub-customer and then calls
 * applySubCustomer, which sets the name and tax rate. chooseReceiptType and applyCompany handle
 * the company side. The database is only read, except by addCompany, which inserts a company.
 */
#include "InvoicedParty.h"

#include "frame/Db.h"
#include "frame/TaxIds.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

namespace {

// The same digits-only form in SQL, for comparing stored documents.
const QString StoredDocumentDigits =
    u"REPLACE(REPLACE(REPLACE(DCL_CCMP, '-', ''), ' ', ''), '_', '')"_s;

Rate parameter(const QSqlDatabase &db, const QString &column)
{
    // The column name is pasted into the SQL text, so only fixed column names may be passed. The
    // first value of DAT_PMT is read as a Rate.
    return Rate::fromVariant(scalar(db, u"SELECT "_s + column + u" FROM DAT_PMT"_s));
}

} // namespace

InvoicedParty::CustomerResult InvoicedParty::applyCustomer(const QSqlDatabase &db,
                                                           PartyFields &fields, PartyMemory &memory,
                                                           bool surchargeEditable)
{
    const auto customer = firstRow(db,
                                   u"SELECT DCL_CLT, DIR_CLT, TL1_CLT, EP1_CLT, SUB_CLT "
                                   "FROM DAT_CLT WHERE ID_CLT = ?"_s,
                                   {fields.customer});
    CustomerResult result;
    // An unknown customer leaves every field and the memory untouched and returns an empty result.
    if (!customer)
        return result;
    fields.document = customer->value(0).toString();
    // This test uses the previous customer, so memory must be updated only after it. A typed
    // address survives only a reapply of the same customer.
    if (fields.address.trimmed().isEmpty() || fields.customer != memory.lastCustomer)
        fields.address = customer->value(1).toString();
    memory.lastCustomer = fields.customer;
    // With EP1_CLT set and the field editable, the surcharge already in the fields is kept.
    if (!customer->value(3).toBool())
        fields.surcharge1 = Rate();
    else if (!surchargeEditable)
        fields.surcharge1 = parameter(db, u"VDF1_PMT"_s);
    result.phone = customer->value(2).toString();
    result.subCustomersEnabled = customer->value(4).toBool();

    const bool chosenBelongs =
        exists(db, u"SELECT 1 FROM CLT_DTA WHERE ID_SCLT = ? AND COD_CLT = ?"_s,
               {fields.subCustomer, fields.customer});
    // The lowest-id sub-customer flagged CPD_CLT = 1 replaces the chosen one. If there is none,
    // the current id stays.
    if (!result.subCustomersEnabled || !chosenBelongs) {
        const QVariant fallback = scalar(
            db, u"SELECT ID_SCLT FROM CLT_DTA WHERE COD_CLT = ? AND CPD_CLT = 1 ORDER BY ID_SCLT"_s,
            {fields.customer});
        if (fallback.isValid())
            fields.subCustomer = fallback.toInt();
    }
    // Runs on every path, so the name and tax always follow the final sub-customer.
    applySubCustomer(db, fields);
    return result;
}

void InvoicedParty::applySubCustomer(const QSqlDatabase &db, PartyFields &fields)
{
    const auto sub = firstRow(db, u"SELECT NOM_CLT, IMP_CLT FROM CLT_DTA WHERE ID_SCLT = ?"_s,
                              {fields.subCustomer});
    // An unknown sub-customer leaves the name and tax as they were.
    if (!sub)
        return;
    fields.customerName = sub->value(0).toString();
    fields.taxPercent = sub->value(1).toBool() ? parameter(db, u"IMP_PMT"_s) : Rate();
}

std::optional<int> InvoicedParty::applyCompany(const QSqlDatabase &db, PartyFields &fields)
{
    const auto company =
        firstRow(db, u"SELECT ID_CCMP, DCL_CCMP, COD_TDCL FROM DAT_CCMP WHERE ID_CCMP = ?"_s,
                 {fields.company});
    if (!company)
        return std::nullopt;
    fields.document = company->value(1).toString();
    // The document is overwritten here, and the company's COD_TDCL is returned for the document
    // mask.
    return company->value(2).toInt();
}

void InvoicedParty::chooseReceiptType(PartyFields &fields, int receiptType)
{
    fields.receiptType = receiptType;
    // Type 1 drops any company. Other types keep a company already chosen and change only 0 to -1.
    if (receiptType == 1)
        fields.company = 0;
    else if (fields.company == 0)
        fields.company = -1;
}

QString InvoicedParty::documentMask(int documentType)
{
    switch (documentType) {
    case 1:
        return u"999-99999-9;_"_s;
    case 2:
        return u"999-9999999-9;_"_s;
    default:
        return {};
    }
}

QString InvoicedParty::emptyDocumentText(int documentType)
{
    switch (documentType) {
    case 1:
        return u"   -     - "_s;
    case 2:
        return u"   -       - "_s;
    default:
        return {};
    }
}

std::optional<int> InvoicedParty::customerByPhone(const QSqlDatabase &db, const QString &phone)
{
    // Text without digits returns nullopt without a query. The match uses the phone as typed, and
    // the lowest id wins among duplicates.
    if (TaxIds::digitsOf(phone).isEmpty())
        return std::nullopt;
    const QVariant id =
        scalar(db, u"SELECT ID_CLT FROM DAT_CLT WHERE TL1_CLT = ? ORDER BY ID_CLT"_s, {phone});
    return id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
}

std::optional<int> InvoicedParty::companyByDocument(const QSqlDatabase &db, const QString &document)
{
    const QString digits = TaxIds::digitsOf(document);
    if (digits.isEmpty())
        return std::nullopt;
    // Both sides are reduced to digits, so a stored "101-00000-1" matches the typed "101000001".
    // The lowest id wins.
    const QVariant id = scalar(db,
                               u"SELECT ID_CCMP FROM DAT_CCMP WHERE "_s + StoredDocumentDigits +
                                   u" = ? ORDER BY ID_CCMP"_s,
                               {digits});
    return id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
}

qint64 InvoicedParty::addCompany(const QSqlDatabase &db, const QString &name, int documentType,
                                 const QString &document)
{
    const QSqlQuery insert = run(
        db, u"INSERT INTO DAT_CCMP (NOM_CCMP, COD_TDCL, DCL_CCMP, COD_EDM) VALUES (?, ?, ?, 0)"_s,
        {name, documentType, document});
    return insertedId(insert);
}

} // namespace quendra::invoicing
