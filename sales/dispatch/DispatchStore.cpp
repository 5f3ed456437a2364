/*
 * Reads delivery orders in process and dispatches them. dispatch writes the "FC" state only while
 * the row still has state "PR" and the stamp the dispatcher read. When nothing is updated, it
 * reads the row again to tell an order no longer in process from one saved with a new stamp.
 */
#include "DispatchStore.h"

#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Random.h"
#include "invoices/InvoiceHeaderSql.h"

using namespace Qt::StringLiterals;

namespace quendra {

PageStatement DispatchStore::ordersInProcess()
{
    // The orders are paged in FCH_FAC order, then by ID_FAC.
    return PageStatement(invoiceHeaderSelect() + u" WHERE DAT_FAC.EST_FAC = 'PR'"_s, {},
                         {u"FCH_FAC"_s, u"ID_FAC"_s});
}

std::optional<OrderInProcess> DispatchStore::read(const QSqlDatabase &db, qint64 invoiceId)
{
    const auto row = firstRow(
        db, u"SELECT EST_FAC, HRA_FAC, COD_EDM FROM DAT_FAC WHERE ID_FAC = ?"_s, {invoiceId});
    if (!row)
        return std::nullopt;
    return OrderInProcess{invoiceId, row->value(0).toString(), row->value(1).toString(),
                          row->value(2).toInt()};
}

int DispatchStore::waitingMinutes(const QString &takenAt, const QTime &now)
{
    // The stored time is trimmed before parsing; if either time is invalid, 0 is returned.
    const QTime taken = hora_desde_texto(takenAt.trimmed());
    if (!taken.isValid() || !now.isValid())
        return 0;
    // Counting forward, an order taken at 23:50 with now at 00:10 has waited 20 minutes.
    return minutesForward(taken, now);
}

DispatchStore::Result DispatchStore::dispatch(const QSqlDatabase &db, const OrderInProcess &seen,
                                              int deliveryPerson, int userId, const QDateTime &now)
{
    Result result;
    // The minutes are computed once and written in the same UPDATE as the new state.
    result.waited = waitingMinutes(seen.takenAt, now.time());
    const int affected = runAffected(
        db,
        u"UPDATE DAT_FAC SET EST_FAC = 'FC', TDE_FAC = ?, HRA2_FAC = ?, COD_DVY = ?,"
        " COD_USR2 = ?, COD_EDM = ? WHERE ID_FAC = ? AND EST_FAC = 'PR' AND COD_EDM = ?"_s,
        {result.waited, hora_texto(now.time()), deliveryPerson, userId,
         Random::changeStamp(seen.changeStamp), seen.id, seen.changeStamp});
    if (affected == 1) {
        result.outcome = Outcome::Dispatched;
        return result;
    }
    // If the order is still "PR", only the stamp can have blocked the update, so it was changed
    // elsewhere; a missing row or any other state means it is not in process.
    const auto current = read(db, seen.id);
    result.outcome =
        current && current->state == u"PR"_s ? Outcome::ChangedElsewhere : Outcome::NotInProcess;
    // Nothing was written, so no waiting time is reported.
    result.waited = 0;
    return result;
}

} // namespace quendra
