/*
 * Loads and saves the header row of an account in DAT_FAC2. load maps a fixed column list by
 * position into the header's fields. save writes the editable fields back only if the row still
 * has the stamp that was read and, optionally, the expected state. saveLocked saves with state TB,
 * sets the bill-printed or order-sent flag and its time in one transaction, and restores the
 * in-memory copy if the save is rejected.
 */
#include "AccountHeader.h"

#include "CardNumber.h"
#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

std::optional<AccountHeader> AccountHeader::load(const QSqlDatabase &db, qint64 rowId)
{
    const auto r = firstRow(
        db,
        u"SELECT ID_FAC2, ID_FAC, COD_MSS, COD_CTA, FCH_FAC, COD_CLT, NOM_CLT, DCL_CLT, DIR_FAC, "
        "COD_SCLT, COD_CCMP, NCTP_CLT, IMP_FAC, PMT1_FAC, COD_NCCL, DES_FAC, PMT2_FAC, COD_MND, "
        "TUS_FAC, TEU_FAC, PEF_FAC, PTR_FAC, NTR_FAC, FTR_FAC, EST_FAC, EDI_FAC, EDI2_FAC, "
        "CMT_FAC2, NOM_TEMP, COD_EDM, STOT_FAC, IMP2_FAC, PMT12_FAC, PMT22_FAC, TOT_FAC, TDV_FAC, "
        "VDP_FAC, COD_TRN, COD_CJA "
        "FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s,
        {rowId});
    // A missing row gives nullopt rather than an empty header.
    if (!r)
        return std::nullopt;
    // The indices below must follow the SELECT's column order; reordering one requires reordering
    // the other.
    const auto v = [&r](int i) { return r->value(i); };
    AccountHeader h;
    h.rowId = v(0).toLongLong();
    h.workingId = v(1).toInt();
    h.table = v(2).toInt();
    h.account = v(3).toInt();
    h.date = v(4).toDate();
    h.party = {.customer = v(5).toInt(),
               .customerName = v(6).toString(),
               .document = v(7).toString(),
               .address = v(8).toString(),
               .subCustomer = v(9).toInt(),
               .company = v(10).toInt(),
               .receiptType = v(11).toInt(),
               .taxPercent = Rate::fromVariant(v(12)),
               .surcharge1 = Rate::fromVariant(v(13))};
    h.receiptNumberId = v(14).toInt();
    h.discountPercent = Rate::fromVariant(v(15));
    h.surcharge2Value = Rate::fromVariant(v(16));
    h.currency = v(17).toInt();
    h.usRate = Rate::fromVariant(v(18));
    h.euRate = Rate::fromVariant(v(19));
    h.cash = Money::fromVariant(v(20));
    h.card = Money::fromVariant(v(21));
    h.cardNumber = v(22).toString();
    h.cardExpiry = v(23).toString();
    // The state is trimmed, so comparisons such as "PR" or "TB" work even if the stored value has
    // padding.
    h.state = v(24).toString().trimmed();
    h.billPrinted = v(25).toBool();
    h.orderSent = v(26).toBool();
    h.comment = v(27).toString();
    h.name = v(28).toString();
    h.changeStamp = v(29).toInt();
    h.subTotal = Money::fromVariant(v(30));
    // The tax, total and change amounts come from columns 31, 34 and 35. The two surcharge
    // amounts, columns 32 and 33, are assigned after the designated initializer.
    h.totals = {.tax = Money::fromVariant(v(31)),
                .total = Money::fromVariant(v(34)),
                .change = Money::fromVariant(v(35))};
    h.totals.surcharge1 = Money::fromVariant(v(32));
    h.totals.surcharge2 = Money::fromVariant(v(33));
    h.portionPercent = Rate::fromVariant(v(36));
    h.shift = v(37).toInt();
    h.cashRegister = v(38).toInt();
    return h;
}

// The WHERE clause requires the row's COD_EDM to still equal the stamp read. When expectedState is
// empty, the flag bind is 0, so "? = 0" holds and the state is not checked. Otherwise EST_FAC must
// equal expectedState. EST2_FAC becomes 1 only for state PR. The two surcharges are converted from
// Rate units to Money amounts, and the name is stored in upper case.
bool AccountHeader::save(const QSqlDatabase &db, const QString &newState, int newStamp,
                         const QString &expectedState)
{
    const auto rate = [](Rate r) { return r.toDouble(); };
    const int written = runAffected(
        db,
        u"UPDATE DAT_FAC2 SET COD_CLT = ?, NOM_CLT = ?, DCL_CLT = ?, DIR_FAC = ?, COD_SCLT = ?, "
        "COD_CCMP = ?, NCTP_CLT = ?, IMP_FAC = ?, PMT1_FAC = ?, COD_NCCL = ?, DES_FAC = ?, "
        "PMT2_FAC = ?, COD_MND = ?, PEF_FAC = ?, PTR_FAC = ?, NTR_FAC = ?, FTR_FAC = ?, "
        "STOT_FAC = ?, IMP2_FAC = ?, PMT12_FAC = ?, PMT22_FAC = ?, TOT_FAC = ?, TDV_FAC = ?, "
        "EST_FAC = ?, EST2_FAC = ?, CMT_FAC2 = ?, NOM_TEMP = ?, COD_EDM = ? "
        "WHERE ID_FAC2 = ? AND COD_EDM = ? AND (? = 0 OR EST_FAC = ?)"_s,
        {party.customer,
         party.customerName,
         party.document,
         party.address,
         party.subCustomer,
         party.company,
         party.receiptType,
         rate(party.taxPercent),
         Money::fromUnits(party.surcharge1.units()).toVariant(),
         receiptNumberId,
         rate(discountPercent),
         Money::fromUnits(surcharge2Value.units()).toVariant(),
         currency,
         cash.toVariant(),
         card.toVariant(),
         truncatedCardNumber(cardNumber),
         cardExpiry,
         subTotal.toVariant(),
         totals.tax.toVariant(),
         totals.surcharge1.toVariant(),
         totals.surcharge2.toVariant(),
         totals.total.toVariant(),
         totals.change.toVariant(),
         newState,
         newState == u"PR"_s ? 1 : 0,
         comment,
         name.toUpper(),
         newStamp,
         rowId,
         changeStamp,
         expectedState.isEmpty() ? 0 : 1,
         expectedState});
    // A result other than exactly one row means the stamp or state no longer matched. The
    // in-memory state and stamp are then left as they were, so the caller still holds the stamp
    // that failed.
    if (written != 1)
        return false;
    state = newState;
    changeStamp = newStamp;
    return true;
}

bool AccountHeader::saveLocked(const QSqlDatabase &db, Lock lock, const QString &time, int newStamp)
{
    // The full copy lets a rejected save undo the change clamp below as well.
    const AccountHeader before = *this;
    // When locking on a printed bill, a negative change is stored as zero.
    if (lock == Lock::BillPrinted && totals.change < Money())
        totals.change = Money();
    Transaction transaction(db);
    // No expected state is passed, so only the stamp guards this save.
    if (!save(db, u"TB"_s, newStamp)) {
        *this = before;
        return false;
    }
    // The column name is picked from two fixed names, so only those can be concatenated into the
    // UPDATE.
    const QString flag = lock == Lock::BillPrinted ? u"EDI_FAC"_s : u"EDI2_FAC"_s;
    run(db, u"UPDATE DAT_FAC2 SET HRA2_FAC = ?, "_s + flag + u" = 1 WHERE ID_FAC2 = ?"_s,
        {time, rowId});
    // The in-memory lock flag is set only after the commit.
    transaction.commit();
    (lock == Lock::BillPrinted ? billPrinted : orderSent) = true;
    return true;
}

} // namespace quendra::invoicing
