/*
 * Reads and writes DAT_CDE rows; each write runs in writeTransaction and logs a user entry through
 * registrar_bitacora before it commits. COD_EDM is the change stamp, and zero or NULL marks a
 * generated count that was never saved. saveNew takes only such a row, saveEdit only a row still
 * carrying the stamp it was loaded with, and voidCount any row still in the Saved or Counting
 * state. When a guarded update matches no row, missed tells a row changed elsewhere from one that
 * was deleted. The caller's CashCountRow is updated only after commit, so a refused save leaves it
 * as it was.
 */
#include "CashCountStore.h"

#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/ShiftLock.h"
#include "frame/UserLog.h"
#include "frame/WriteTransaction.h"
#include "invoicing/SaleGuards.h"

using namespace Qt::StringLiterals;

namespace quendra {

using invoicing::CashCountState;

namespace {

QVariant money(Money value)
{
    return value.toVariant();
}

// Changes the row only while it still carries the stamp it was read with.
CashCountStore::SaveResult missed(const QSqlDatabase &db, qint64 id)
{
    // Used only after an update matched no row. If the row still exists, its stamp or state has
    // moved (Changed); otherwise it is Gone.
    return exists(db, u"SELECT 1 FROM DAT_CDE WHERE ID_CDE = ?"_s, {id})
               ? CashCountStore::SaveResult::Changed
               : CashCountStore::SaveResult::Gone;
}

} // namespace

std::optional<CashCountRow> CashCountStore::load(const QSqlDatabase &db, qint64 id)
{
    const auto r = firstRow(
        db,
        u"SELECT C.ID_CDE, C.FCH_CDE, C.COD_TRN, C.COD_CJA, C.MTE_CDE, C.MPG_CDE, C.MTT_CDE,"
        " C.BEF_FAC, C.BTR_FAC, C.NPE_FAC, C.VPE_FAC, C.NDC_FAC, C.VDC_FAC, C.COD_USR1,"
        " C.COD_USR2, C.EST_CDE, C.COD_EDM, T.ID_TRN, T.NOM_TRN, J.DSC_CJA FROM DAT_CDE C"
        " LEFT JOIN DAT_TRN T ON T.ID_TRN = C.COD_TRN"
        " LEFT JOIN LPM_CJA J ON J.ID_CJA = C.COD_CJA WHERE C.ID_CDE = ?"_s,
        {id});
    // A missing count gives nullopt rather than an error.
    if (!r)
        return std::nullopt;
    CashCountRow row;
    row.id = r->value(0).toLongLong();
    row.shift = {r->value(1).toDate(), r->value(2).toInt(), r->value(3).toInt()};
    row.cash = Money::fromVariant(r->value(4));
    row.payments = Money::fromVariant(r->value(5));
    row.card = Money::fromVariant(r->value(6));
    row.balances = {Money::fromVariant(r->value(7)),
                    Money::fromVariant(r->value(8)),
                    r->value(9).toInt(),
                    Money::fromVariant(r->value(10)),
                    r->value(11).toInt(),
                    Money::fromVariant(r->value(12))};
    row.createdBy = r->value(13).toInt();
    row.changedBy = r->value(14).toInt();
    // Both Saved and Counting read as valid; only Voided does not.
    row.valid = r->value(15).toInt() != int(CashCountState::Voided);
    // A NULL COD_EDM reads as 0, which marks the row unsaved.
    row.stamp = r->value(16).toInt();
    // T.ID_TRN is NULL through the LEFT JOIN when the count's shift has been deleted.
    row.shiftKnown = !r->value(17).isNull();
    row.shiftName = r->value(18).toString();
    row.registerName = r->value(19).toString();
    return row;
}

qint64 CashCountStore::duplicateOf(const QSqlDatabase &db, const CashCountRow &row)
{
    // When no row matches, the null scalar reads as 0. The count's own id is excluded, so saving
    // it again is never a duplicate of itself.
    return scalar(db,
                  u"SELECT ID_CDE FROM DAT_CDE WHERE FCH_CDE = ? AND COD_TRN = ? AND COD_CJA = ?"
                  " AND EST_CDE = 1 AND ID_CDE <> ?"_s,
                  {row.shift.date, row.shift.shift, row.shift.cashRegister, row.id})
        .toLongLong();
}

CashCountStore::SaveResult CashCountStore::saveNew(const QSqlDatabase &db, CashCountRow &row)
{
    return writeTransaction(db, [&](Transaction &tx) -> CashCountStore::SaveResult {
        // Behind any station writing for the same shift, so the balances see
        // everything it stored.
        queueOnShift(db, row.shift.shift);
        if (duplicateOf(db, row) != 0)
            return SaveResult::Duplicate;
        // The balances are taken at the first save, not when the count was generated.
        const ShiftBalances b = ShiftBalances::of(db, row.shift);
        const int stamp = Random::changeStamp(0);
        // The COD_EDM and state guard matches only a never-saved, unvoided row. A second station
        // saving the same generated count matches nothing and goes to missed, which reports
        // Changed.
        if (runAffected(db,
                        u"UPDATE DAT_CDE SET MTE_CDE = ?, MPG_CDE = ?, MTT_CDE = ?, BEF_FAC = ?,"
                        " BTR_FAC = ?, NPE_FAC = ?, VPE_FAC = ?, NDC_FAC = ?, VDC_FAC = ?,"
                        " COD_USR2 = ?, COD_EDM = ?, EST_CDE = ? WHERE ID_CDE = ?"
                        " AND COALESCE(COD_EDM, 0) = 0 AND EST_CDE IN (?, ?)"_s,
                        {money(row.cash), money(row.payments), money(row.card), money(b.cash),
                         money(b.card), b.removedUnits, money(b.removedValue), b.cancelledAccounts,
                         money(b.cancelledValue), row.changedBy, stamp, int(CashCountState::Saved),
                         row.id, int(CashCountState::Saved), int(CashCountState::Counting)}) != 1)
            return missed(db, row.id);
        registrar_bitacora(db, row.createdBy, createdLogText(row.id));
        tx.commit();
        // These fields are set only after commit; an early return leaves the caller's row
        // untouched.
        row.balances = b;
        row.stamp = stamp;
        row.valid = true;
        return SaveResult::Saved;
    });
}

CashCountStore::SaveResult CashCountStore::saveEdit(const QSqlDatabase &db, CashCountRow &row,
                                                    int userId)
{
    return writeTransaction(db, [&](Transaction &tx) -> CashCountStore::SaveResult {
        // The WHERE requires the stamp the row was read with. No EST_CDE condition applies, so
        // voided counts can be edited too.
        const int stamp = Random::changeStamp(row.stamp);
        if (runAffected(db,
                        u"UPDATE DAT_CDE SET MTE_CDE = ?, MPG_CDE = ?, MTT_CDE = ?, COD_USR2 = ?,"
                        " COD_EDM = ? WHERE ID_CDE = ? AND COALESCE(COD_EDM, 0) = ?"_s,
                        {money(row.cash), money(row.payments), money(row.card), userId, stamp,
                         row.id, row.stamp}) != 1)
            return missed(db, row.id);
        registrar_bitacora(db, userId, changedLogText(row.id));
        tx.commit();
        row.changedBy = userId;
        row.stamp = stamp;
        return SaveResult::Saved;
    });
}

bool CashCountStore::discardUnsaved(const QSqlDatabase &db, qint64 id)
{
    // No transaction here. It returns true only when exactly one still-unsaved, unvoided row was
    // deleted.
    return runAffected(db,
                       u"DELETE FROM DAT_CDE WHERE ID_CDE = ? AND COALESCE(COD_EDM, 0) = 0"
                       " AND EST_CDE IN (?, ?)"_s,
                       {id, int(CashCountState::Saved), int(CashCountState::Counting)}) == 1;
}

bool CashCountStore::voidCount(const QSqlDatabase &db, qint64 id, int userId)
{
    return writeTransaction(db, [&](Transaction &tx) -> bool {
        const auto r =
            firstRow(db, u"SELECT COD_TRN, COD_EDM FROM DAT_CDE WHERE ID_CDE = ?"_s, {id});
        if (!r)
            return false;
        // Behind a shift change that is checking this count.
        queueOnShift(db, r->value(0).toInt());
        // No stamp check: the void applies over any concurrent edit. A row already voided matches
        // nothing, so the call returns false.
        if (runAffected(
                db,
                u"UPDATE DAT_CDE SET COD_USR2 = ?, EST_CDE = ?, COD_EDM = ? WHERE ID_CDE = ?"
                " AND EST_CDE IN (?, ?)"_s,
                {userId, int(CashCountState::Voided), Random::changeStamp(r->value(1).toInt()), id,
                 int(CashCountState::Saved), int(CashCountState::Counting)}) != 1)
            return false;
        registrar_bitacora(db, userId, voidedLogText(id));
        tx.commit();
        return true;
    });
}

// For example, id 42 gives "Creacion del Cuadre de Efectivo de Codigo: 42".
QString CashCountStore::createdLogText(qint64 id)
{
    return u"Creacion del Cuadre de Efectivo de Codigo: "_s + QString::number(id);
}

QString CashCountStore::changedLogText(qint64 id)
{
    return u"Modificacion del Cuadre de Efectivo de Codigo: "_s + QString::number(id);
}

QString CashCountStore::voidedLogText(qint64 id)
{
    return u"Anulacion del Cuadre de Efectivo de Codigo: "_s + QString::number(id);
}

} // namespace quendra
