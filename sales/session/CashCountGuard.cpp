/*
 * Guards a shift's cash counts in DAT_CDE. countExists defers to SaleGuards, countSaved looks for
 * a row in the Saved state, and newCountRefusal runs the checks. startCount repeats those checks
 * inside a write transaction before inserting a row in the Counting state.
 */
#include "CashCountGuard.h"

#include "frame/Db.h"
#include "frame/ShiftLock.h"
#include "frame/WriteTransaction.h"
#include "invoicing/SaleGuards.h"

using namespace Qt::StringLiterals;

namespace quendra {

bool CashCountGuard::countExists(const QSqlDatabase &db, const ShiftContext &shift)
{
    return invoicing::SaleGuards::cashCountBegun(db, shift.date, shift.shift, shift.cashRegister,
                                                 false);
}

bool CashCountGuard::countSaved(const QSqlDatabase &db, const ShiftContext &shift)
{
    return exists(
        db,
        u"SELECT 1 FROM DAT_CDE WHERE FCH_CDE = ? AND COD_TRN = ? AND COD_CJA = ? "
        "AND EST_CDE = ?"_s,
        {shift.date, shift.shift, shift.cashRegister, int(invoicing::CashCountState::Saved)});
}

CashCountGuard::Refusal CashCountGuard::newCountRefusal(const QSqlDatabase &db,
                                                        const ShiftContext &shift)
{
    if (countExists(db, shift))
        return Refusal::CountMade;
    // Pending DAT_FAC rows are matched by register only, whatever their date or shift.
    if (exists(db, u"SELECT 1 FROM DAT_FAC WHERE EST_FAC = 'PR' AND COD_CJA = ?"_s,
               {shift.cashRegister}))
        return Refusal::DeliveriesPending;
    if (exists(db, u"SELECT 1 FROM DAT_FAC2 WHERE EST_FAC IN ('PR', 'TB') AND COD_CJA = ?"_s,
               {shift.cashRegister}))
        return Refusal::AccountsOpen;
    return Refusal::None;
}

qint64 CashCountGuard::startCount(const QSqlDatabase &db, const ShiftContext &shift, int userId,
                                  Refusal *refusal)
{
    return writeTransaction(db, [&](Transaction &transaction) -> qint64 {
        // queueOnShift is called first, so the checks and the insert follow it within the same
        // transaction.
        queueOnShift(db, shift.shift);
        *refusal = newCountRefusal(db, shift);
        // On a refusal, this returns 0 without committing, and refusal tells why.
        if (*refusal != Refusal::None)
            return 0;
        // The totals start at zero, COD_USR1 is the starting user and COD_USR2 is 0.
        const QSqlQuery insert = run(
            db,
            u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, MTE_CDE, MPG_CDE, MTT_CDE, "
            "BEF_FAC, BTR_FAC, NPE_FAC, VPE_FAC, NDC_FAC, VDC_FAC, COD_USR1, COD_USR2, EST_CDE, "
            "COD_EDM) VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, ?, 0)"_s,
            {shift.date, shift.shift, shift.cashRegister, userId,
             int(invoicing::CashCountState::Counting)});
        const qint64 id = insertedId(insert);
        transaction.commit();
        return id;
    });
}

} // namespace quendra
