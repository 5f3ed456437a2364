/*
 * Assembles one StoredSale from several sources: the invoice figures from the tax-month reader,
 * the lowest-ID company row, the invoice header, the lowest-ID payment-settings row, and the
 * invoice lines. Nothing is returned when the tax reader finds no invoice. All other queries run
 * only after that check.
 */
#include "StoredSale.h"

#include "audit/dgii/files/TaxMonthReader.h"
#include "frame/Db.h"
#include "frame/TaxIds.h"

using namespace Qt::StringLiterals;

namespace quendra::ecf {

namespace {

Issuer readIssuer(const QSqlDatabase &db)
{
    Issuer issuer;
    issuer.rnc = taxreports::TaxMonthReader::companyRnc(db);
    // When DAT_CMP has no row, the issuer carries only the RNC.
    if (const auto row = firstRow(
            db,
            u"SELECT NOM_CMP, DIR_CMP, TEL1_CMP, EMAIL_CMP FROM DAT_CMP ORDER BY ID_CMP LIMIT 1"_s)) {
        issuer.name = row->value(0).toString().trimmed();
        issuer.address = row->value(1).toString().trimmed();
        issuer.phone = row->value(2).toString().trimmed();
        issuer.email = row->value(3).toString().trimmed();
    }
    return issuer;
}

} // namespace

std::optional<StoredSale> StoredSaleReader::read(const QSqlDatabase &db, qint64 invoiceId)
{
    const auto invoice = taxreports::TaxMonthReader::readInvoice(db, invoiceId);
    if (!invoice)
        return std::nullopt;
    StoredSale sale;
    sale.invoice = *invoice;
    sale.issuer = readIssuer(db);
    const auto head = firstRow(
        db,
        u"SELECT F.NOM_CLT, C.NOM_CCMP, F.IMP_FAC, F.DES_FAC, F.PMT1_FAC, F.PMT2_FAC "
        "FROM DAT_FAC F LEFT JOIN DAT_CCMP C ON C.ID_CCMP = F.COD_CCMP WHERE F.ID_FAC = ?"_s,
        {invoiceId});
    const QString company = head->value(1).toString().trimmed();
    // Receipt types 2 to 4 take the linked company's name when it is non-empty. For example, a
    // type 3 invoice with no DAT_CCMP match gets an empty company from the LEFT JOIN, so it falls
    // back to NOM_CLT.
    const bool toCompany = sale.invoice.receiptType >= 2 && sale.invoice.receiptType <= 4;
    sale.buyerName =
        toCompany && !company.isEmpty() ? company : head->value(0).toString().trimmed();
    sale.taxPercent = invoicing::Rate::fromVariant(head->value(2));
    sale.discountPercent = invoicing::Rate::fromVariant(head->value(3));
    sale.surcharge1Value = invoicing::Rate::fromVariant(head->value(4));
    sale.surcharge2Value = invoicing::Rate::fromVariant(head->value(5));
    if (const auto pmt = firstRow(db, u"SELECT NOM1_PMT, COD_TIP1, NOM2_PMT, COD_TIP2 FROM DAT_PMT "
                                      "ORDER BY ID_PMT LIMIT 1"_s)) {
        sale.surcharge1Name = pmt->value(0).toString().trimmed();
        // A type code of exactly 1 marks a fixed amount. Any other value, including NULL (read as
        // 0), counts as a percentage.
        sale.surcharge1IsPercentage = pmt->value(1).toInt() != 1;
        sale.surcharge2Name = pmt->value(2).toString().trimmed();
        sale.surcharge2IsPercentage = pmt->value(3).toInt() != 1;
    }
    QSqlQuery lines =
        run(db,
            u"SELECT CTD_FAC, PDT_FAC, PRE_FAC, VAL_FAC FROM FAC_DTA WHERE COD_FAC = ? "
            "ORDER BY ID_DTA"_s,
            {invoiceId});
    // Lines keep ID_DTA order, and quantity is read as an integer.
    while (lines.next()) {
        sale.lines.append({lines.value(0).toInt(), lines.value(1).toString().trimmed(),
                           Money::fromVariant(lines.value(2)), Money::fromVariant(lines.value(3))});
    }
    return sale;
}

} // namespace quendra::ecf
