/*
 * Reads stored invoices from DAT_FAC, with their receipt numbers from NCF_CTL, into StoredInvoice
 * values, and builds a month's TaxMonth from them. read first checks the company's RNC, warning on
 * the month when it is missing or fails ReceiptChecks, then passes each invoice of the month to
 * TaxMonth::add in receipt order. All of this happens inside one read-only transaction, so the
 * number and the invoices come from the same moment. The month query and readInvoice share one
 * column list, which invoiceFrom reads by position.
 */
#include "TaxMonthReader.h"

#include "ReceiptChecks.h"
#include "frame/Db.h"
#include "frame/TaxIds.h"

using namespace Qt::StringLiterals;

namespace quendra::taxreports {

namespace {

// invoiceFrom reads these columns by index, so adding or reordering one means changing both
// together. The text ends in a space so a WHERE clause can be appended directly. The LEFT JOIN
// keeps invoices that have no receipt row; their receipt number comes back null.
const QString SelectInvoices =
    u"SELECT F.ID_FAC, F.IDN_FAC, F.FCH_FAC, F.EST_FAC, F.NCTP_CLT, N.NCF_NCF, F.DCL_CLT, "
    "F.TAN_FAC, F.COD_MND, F.TUS_FAC, F.TEU_FAC, F.TOT_FAC, F.IMP2_FAC, F.PMT12_FAC, "
    "F.PMT22_FAC, F.PEF_FAC, F.PTR_FAC FROM DAT_FAC F "
    "LEFT JOIN NCF_CTL N ON N.ID_NCCL = F.COD_NCCL "_s;

StoredInvoice invoiceFrom(const QSqlQuery &q)
{
    StoredInvoice i;
    i.id = q.value(0).toLongLong();
    i.dispatch = q.value(1).toString();
    i.date = q.value(2).toDate();
    i.state = q.value(3).toString();
    i.receiptType = q.value(4).toInt();
    // A null receipt from the left join becomes an empty string, and trimming removes any padding
    // the stored number carries.
    i.receipt = q.value(5).toString().trimmed();
    i.document = q.value(6).toString();
    i.voidReason = q.value(7).toInt();
    i.currency = q.value(8).toInt();
    i.usRate = invoicing::Rate::fromVariant(q.value(9));
    i.euroRate = invoicing::Rate::fromVariant(q.value(10));
    i.total = Money::fromVariant(q.value(11));
    i.tax = Money::fromVariant(q.value(12));
    i.surcharge1 = Money::fromVariant(q.value(13));
    i.surcharge2 = Money::fromVariant(q.value(14));
    i.cash = Money::fromVariant(q.value(15));
    i.card = Money::fromVariant(q.value(16));
    return i;
}

} // namespace

QString TaxMonthReader::invoicesSql()
{
    // Only valid ('FC') and voided ('AN') invoices are read. Ordering by id after the receipt
    // number keeps the order the same from run to run when receipt numbers repeat or are missing.
    return SelectInvoices +
           u"WHERE F.EST_FAC IN ('FC', 'AN') AND F.FCH_FAC >= ? AND F.FCH_FAC <= ? "
           "ORDER BY N.NCF_NCF, F.ID_FAC"_s;
}

std::optional<StoredInvoice> TaxMonthReader::readInvoice(const QSqlDatabase &db, qint64 invoiceId)
{
    QSqlQuery q = run(db, SelectInvoices + u"WHERE F.ID_FAC = ?"_s, {invoiceId});
    if (!q.next())
        return std::nullopt;
    return invoiceFrom(q);
}

QString TaxMonthReader::companyRnc(const QSqlDatabase &db)
{
    return TaxIds::digitsOf(
        scalar(db, u"SELECT RNC_CMP FROM DAT_CMP ORDER BY ID_CMP LIMIT 1"_s).toString());
}

TaxMonth TaxMonthReader::read(const QSqlDatabase &db, const QDate &month, int legalTipSurcharge)
{
    // A day in a 30-day month gives the 1st as first and the 30th as last, because adding one
    // month to the 1st and stepping back a day always lands on the month's last day.
    const QDate first(month.year(), month.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    // The company's number and the invoices as of one moment.
    Transaction snapshot(db, Transaction::Intent::ReadOnly);
    TaxMonth result(companyRnc(db), first, legalTipSurcharge);
    // A missing RNC only adds a warning. The invoices are still read, so the owner sees the whole
    // month before fixing the company data.
    if (result.rnc().isEmpty())
        result.warn(u"Los datos de la empresa no tienen RNC: los archivos no se pueden "
                    "guardar hasta que se registre."_s);
    else if (const QString problem = ReceiptChecks::document(result.rnc()); !problem.isEmpty())
        result.warn(u"RNC de la empresa: "_s + problem);

    QSqlQuery q = run(db, invoicesSql(), {first, last});
    while (q.next())
        result.add(invoiceFrom(q));
    // The commit comes only after every row has been handed to add. A DbError thrown earlier
    // leaves it uncommitted.
    snapshot.commit();
    return result;
}

} // namespace quendra::taxreports
