/*
 * Builds InvoiceHeader values. load reads one DAT_FAC row by ID_FAC, or returns nullopt when no
 * row matches. newDeliveryOrder makes an order that is not yet stored, from the DAT_PMT
 * parameters. Each field is read by its position in the SELECT, so a column added there shifts
 * every later index.
 */
#include "InvoiceHeader.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

std::optional<InvoiceHeader> InvoiceHeader::load(const QSqlDatabase &db, qint64 invoiceId)
{
    const auto r = firstRow(
        db,
        u"SELECT ID_FAC, IDN_FAC, COD_TFC, COD_MSS, COD_DVY, FCH_FAC, HRA_FAC, COD_CLT, NOM_CLT, "
        "DCL_CLT, DIR_FAC, COD_SCLT, COD_CCMP, NCTP_CLT, IMP_FAC, PMT1_FAC, COD_NCCL, DES_FAC, "
        "PMT2_FAC, COD_MND, TUS_FAC, TEU_FAC, VDP_FAC, PEF_FAC, PTR_FAC, NTR_FAC, FTR_FAC, "
        "EST_FAC, COD_EDM, STOT_FAC, IMP2_FAC, PMT12_FAC, PMT22_FAC, TOT_FAC, TDV_FAC, COD_TRN, "
        "COD_CJA, COD_USR1, COD_USR2, VDF_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s,
        {invoiceId});
    if (!r)
        return std::nullopt;
    // v(i) is the i-th selected column, counting from ID_FAC at 0.
    const auto v = [&r](int i) { return r->value(i); };
    InvoiceHeader h;
    h.invoiceId = v(0).toLongLong();
    h.identity = v(1).toString();
    h.kind = v(2).toInt();
    h.table = v(3).toInt();
    h.deliveryPerson = v(4).toInt();
    h.date = v(5).toDate();
    h.taken = v(6).toString();
    // Designated initializers must name the members in their declared order; members left out keep
    // their defaults.
    h.party = {.customer = v(7).toInt(),
               .customerName = v(8).toString(),
               .document = v(9).toString(),
               .address = v(10).toString(),
               .subCustomer = v(11).toInt(),
               .company = v(12).toInt(),
               .receiptType = v(13).toInt(),
               .taxPercent = Rate::fromVariant(v(14)),
               .surcharge1 = Rate::fromVariant(v(15))};
    h.receiptNumberId = v(16).toInt();
    h.discountPercent = Rate::fromVariant(v(17));
    h.surcharge2Value = Rate::fromVariant(v(18));
    h.currency = v(19).toInt();
    h.usRate = Rate::fromVariant(v(20));
    h.euRate = Rate::fromVariant(v(21));
    h.portionPercent = Rate::fromVariant(v(22));
    h.cash = Money::fromVariant(v(23));
    h.card = Money::fromVariant(v(24));
    h.cardNumber = v(25).toString();
    h.cardExpiry = v(26).toString();
    // Trimmed, so fixed-width padding does not stay in a state code such as "PR".
    h.state = v(27).toString().trimmed();
    // This is the stamp that updateOrder later requires COD_EDM to still hold.
    h.changeStamp = v(28).toInt();
    h.subTotal = Money::fromVariant(v(29));
    // Tax, total and change come from columns 30, 33 and 34; the two surcharge amounts, 31 and 32,
    // are assigned just after.
    h.totals = {.tax = Money::fromVariant(v(30)),
                .total = Money::fromVariant(v(33)),
                .change = Money::fromVariant(v(34))};
    h.totals.surcharge1 = Money::fromVariant(v(31));
    h.totals.surcharge2 = Money::fromVariant(v(32));
    h.shift = v(35).toInt();
    h.cashRegister = v(36).toInt();
    h.creator = v(37).toInt();
    h.modifier = v(38).toInt();
    h.totalDecrease = Money::fromVariant(v(39));
    return h;
}

InvoiceHeader InvoiceHeader::newDeliveryOrder(const QSqlDatabase &db, const QDate &workingDate,
                                              int shift, int cashRegister, int userId,
                                              const QString &now)
{
    const auto pmt = firstRow(db, u"SELECT VDP_PMT, IMP_PMT, VDF1_PMT, VDF2_PMT, TUS_PMT, "
                                  "TEU_PMT FROM DAT_PMT"_s);
    // Without a DAT_PMT row every parameter reads as 0, so tax, surcharges, portion and exchange
    // rates start at zero.
    const auto param = [&pmt](int i) { return pmt ? pmt->value(i) : QVariant(0); };
    InvoiceHeader h;
    h.kind = 2;
    h.date = workingDate;
    h.taken = now;
    h.party = {.customer = 1,
               .subCustomer = 1,
               .company = 0,
               .receiptType = 1,
               .taxPercent = Rate::fromVariant(param(1)),
               .surcharge1 = Rate::fromVariant(param(2))};
    h.portionPercent = Rate::fromVariant(param(0));
    h.surcharge2Value = Rate::fromVariant(param(3));
    h.usRate = Rate::fromVariant(param(4));
    h.euRate = Rate::fromVariant(param(5));
    // The card fields start as masks holding only separators; truncatedCardNumber leaves them
    // unchanged because they hold no digits.
    h.cardNumber = u"    -    -    -    "_s;
    h.cardExpiry = u"  -  "_s;
    // The order starts in process, which the OrderInProcess update requires of the stored row.
    h.state = u"PR"_s;
    h.shift = shift;
    h.cashRegister = cashRegister;
    h.creator = userId;
    return h;
}

} // namespace quendra::invoicing
