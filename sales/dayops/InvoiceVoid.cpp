/*
 * Voids one invoice inside a write transaction. After the reason check, the invoice row is read
 * with the suffix lockedOnServer gives for the engine, its shift is queued on, and a single
 * conditional UPDATE sets the void state, the user, a new change stamp and the reason. When that
 * UPDATE touches no row, a reread of the state tells an earlier void from a cash-count cover.
 */
#include "InvoiceVoid.h"

#include "CashCountCover.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/ShiftLock.h"
#include "frame/UserLog.h"
#include "frame/WriteTransaction.h"
#include "invoicing/VoidReasons.h"

using namespace Qt::StringLiterals;

namespace quendra {

InvoiceVoid::Outcome InvoiceVoid::apply(const QSqlDatabase &db, qint64 invoiceId, int userId,
                                        int reason)
{
    // Checked before the transaction, so a bad reason opens none.
    if (!invoicing::VoidReason::isValid(reason))
        return Outcome::NoReason;
    return writeTransaction(db, [&](Transaction &transaction) -> InvoiceVoid::Outcome {
        const auto invoice = firstRow(db,
                                      u"SELECT COD_TRN, COD_EDM FROM DAT_FAC WHERE ID_FAC = ?"_s +
                                          lockedOnServer(isSqlite(db)),
                                      {invoiceId});
        if (!invoice)
            return Outcome::Missing;
        // A cash count of the invoice's shift being made now waits for the void.
        queueOnShift(db, invoice->value(0).toInt());
        const int voided = runAffected(
            db,
            u"UPDATE DAT_FAC SET EST_FAC = 'AN', COD_USR2 = ?, COD_EDM = ?, TAN_FAC = ? "
            "WHERE ID_FAC = ? AND EST_FAC <> 'AN' AND NOT "_s +
                coveredByCashCount(),
            {userId, Random::changeStamp(invoice->value(1).toInt()), reason, invoiceId});
        if (voided != 1) {
            const QString state =
                scalar(db, u"SELECT EST_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s, {invoiceId})
                    .toString();
            // The row was found above, so a miss here means it was already voided or a cash count
            // covers it.
            return state == u"AN"_s ? Outcome::AlreadyVoided : Outcome::Counted;
        }
        registrar_bitacora(db, userId,
                           u"Anulacion de la Factura de Codigo: "_s + QString::number(invoiceId));
        transaction.commit();
        return Outcome::Voided;
    });
}

} // namespace quendra
