/*
 * Moves the invoices of one date and shift to another inside a single write transaction. The
 * argument checks come first and return a refusal without touching the database. Then the shifts
 * are queued on, the origin rows are read and classified, and the destination's cash counts are
 * checked. One UPDATE moves every uncounted row with a fresh change stamp; its count must match
 * the classification or the whole move is thrown away, and the user log row is written before the
 * commit.
 */
#include "InvoiceMove.h"

#include "CashCountCover.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Random.h"
#include "frame/ShiftLock.h"
#include "frame/UserLog.h"
#include "frame/WriteTransaction.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// A day whose invoices all carry tax credit receipts is not moved.
constexpr int CreditReceiptType = 2;

} // namespace

InvoiceMove::Result InvoiceMove::apply(const QSqlDatabase &db, const DayShift &origin,
                                       const DayShift &destination, const QDate &workingDate,
                                       int userId)
{
    // Checks run in this order, so an origin equal to the destination with no shift chosen reports
    // NoShift, and an invalid destination date reports LaterThanWorkingDate.
    if (!workingDate.isValid())
        return {Outcome::NoWorkingDate};
    if (!destination.date.isValid() || destination.date > workingDate)
        return {Outcome::LaterThanWorkingDate};
    if (origin.shift == 0 || destination.shift == 0)
        return {Outcome::NoShift};
    if (origin.date == destination.date && origin.shift == destination.shift)
        return {Outcome::SameAsOrigin};

    return writeTransaction(db, [&](Transaction &transaction) -> InvoiceMove::Result {
        // A cash count of either shift waits for the move, and the move for it.
        queueOnShift(db, std::min(origin.shift, destination.shift));
        if (origin.shift != destination.shift)
            queueOnShift(db, std::max(origin.shift, destination.shift));

        QSqlQuery invoices = run(
            db,
            u"SELECT DAT_FAC.COD_CJA, DAT_NCF.COD_TIP, CASE WHEN "_s + coveredByCashCount() +
                u" THEN 1 ELSE 0 END FROM (DAT_FAC LEFT JOIN NCF_CTL "
                "ON NCF_CTL.ID_NCCL = DAT_FAC.COD_NCCL) LEFT JOIN DAT_NCF "
                "ON DAT_NCF.ID_NCF = NCF_CTL.COD_NCF WHERE DAT_FAC.FCH_FAC = ? AND DAT_FAC.COD_TRN = ?"_s +
                lockedOnServer(isSqlite(db)),
            {origin.date, origin.shift});
        int found = 0;
        int toMove = 0;
        bool otherReceipts = false;
        QSet<int> registers;
        // Example: five rows, two covered by a count, three left all of type 2: found is 5, toMove
        // 3, otherReceipts stays false, so the result is OnlyCreditReceipts. A row with no receipt
        // type counts as another receipt.
        while (invoices.next()) {
            ++found;
            if (invoices.value(2).toInt() != 0)
                continue;
            ++toMove;
            registers.insert(invoices.value(0).toInt());
            const QVariant type = invoices.value(1);
            if (type.isNull() || type.toInt() != CreditReceiptType)
                otherReceipts = true;
        }
        if (found == 0)
            return {Outcome::NoInvoices};
        if (toMove == 0)
            return {Outcome::AllCounted};
        if (!otherReceipts)
            return {Outcome::OnlyCreditReceipts};
        // Any register holding an uncounted invoice that already has a cash count of the
        // destination in state 1 or 2 refuses the whole move.
        for (const int cashRegister : std::as_const(registers)) {
            if (exists(db,
                       u"SELECT 1 FROM DAT_CDE WHERE FCH_CDE = ? AND COD_TRN = ? AND COD_CJA = ? "
                       "AND EST_CDE IN (1, 2)"_s,
                       {destination.date, destination.shift, cashRegister}))
                return {Outcome::DestinationCounted};
        }

        // Every moved row gets a new stamp, so a station still editing one of them
        // cannot save it back over the move.
        const int stamp = Random::changeStamp(0);
        // A row already holding stamp gets other instead, so the CASE below changes the stamp of
        // each moved row.
        const int other = Random::changeStamp(stamp);
        const int moved = runAffected(
            db,
            u"UPDATE DAT_FAC SET FCH_FAC = ?, COD_TRN = ?, "
            "COD_EDM = CASE WHEN COD_EDM = ? THEN ? ELSE ? END "
            "WHERE FCH_FAC = ? AND COD_TRN = ? AND NOT "_s +
                coveredByCashCount(),
            {destination.date, destination.shift, stamp, other, stamp, origin.date, origin.shift});
        // Rows added to or counted on the origin since the read make the counts differ; throwing
        // skips the commit.
        if (moved != toMove)
            throw DbError(u"Las facturas de la fecha de origen cambiaron mientras se movian. "
                          "No se movio ninguna; intente de nuevo."_s);
        registrar_bitacora(db, userId,
                           u"Movimiento de %1 Facturas del %2 Turno %3 al %4 Turno %5"_s.arg(moved)
                               .arg(fecha_texto(0, u'/', origin.date))
                               .arg(origin.shift)
                               .arg(fecha_texto(0, u'/', destination.date))
                               .arg(destination.shift));
        transaction.commit();
        return {Outcome::Moved, moved};
    });
}

} // namespace quendra
