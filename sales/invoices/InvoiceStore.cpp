/*
 * Holds static SQL helpers over DAT_FAC and DAT_CLT. read fetches the fields of one invoice that a
 * window needs before changing it. The three PageStatement builders give the search its paged
 * queries together with the key columns they are ordered by. changeDeliveryPerson writes under an
 * optimistic check on the change stamp COD_EDM, inside one transaction.
 */
#include "InvoiceStore.h"

#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserLog.h"
#include "frame/WriteTransaction.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
// Shared column list for both result statements; the WHERE clause is appended by each builder.
const QString ResultSelect =
    u"SELECT ID_FAC, IDN_FAC, FCH_FAC, HRA_FAC, NOM_CLT, COD_CLT, TOT_FAC FROM DAT_FAC"_s;
} // namespace

std::optional<StoredInvoice> InvoiceStore::read(const QSqlDatabase &db, qint64 invoiceId)
{
    // The select order must match the StoredInvoice members filled below, index by index. A
    // missing invoice gives nullopt rather than an error.
    const auto row = firstRow(db,
                              u"SELECT IDN_FAC, COD_TFC, EST_FAC, COD_DVY, COD_EDM FROM DAT_FAC"
                              " WHERE ID_FAC = ?"_s,
                              {invoiceId});
    if (!row)
        return std::nullopt;
    return StoredInvoice{invoiceId,
                         row->value(0).toString(),
                         row->value(1).toInt(),
                         row->value(2).toString(),
                         row->value(3).toInt(),
                         row->value(4).toInt()};
}

PageStatement InvoiceStore::byNumber(const QString &number)
{
    return PageStatement(ResultSelect + u" WHERE IDN_FAC = ?"_s, {number}, {u"ID_FAC"_s});
}

PageStatement InvoiceStore::byCustomer(int customerId)
{
    // Ordering by FCH_FAC and then ID_FAC breaks ties between invoices of the same date, which
    // gives paging a total order.
    return PageStatement(ResultSelect + u" WHERE COD_CLT = ?"_s, {customerId},
                         {u"FCH_FAC"_s, u"ID_FAC"_s});
}

PageStatement InvoiceStore::customers()
{
    return PageStatement(u"SELECT ID_CLT, NOM_CLT FROM DAT_CLT"_s, {}, {u"NOM_CLT"_s, u"ID_CLT"_s});
}

InvoiceStore::Change InvoiceStore::changeDeliveryPerson(const QSqlDatabase &db,
                                                        const StoredInvoice &seen,
                                                        int deliveryPerson, int userId)
{
    // The WHERE clause on COD_EDM makes the update match only while the invoice still has the
    // stamp that `seen` read. If another station has changed it, 0 rows are affected and
    // ChangedElsewhere is returned without writing the log or committing. The log entry is written
    // before commit, so it lands in the same transaction as the update.
    return writeTransaction(db, [&](Transaction &tx) -> InvoiceStore::Change {
        const int affected =
            runAffected(db,
                        u"UPDATE DAT_FAC SET COD_DVY = ?, COD_USR2 = ?, COD_EDM = ?"
                        " WHERE ID_FAC = ? AND COD_EDM = ?"_s,
                        {deliveryPerson, userId, Random::changeStamp(seen.changeStamp), seen.id,
                         seen.changeStamp});
        if (affected != 1)
            return Change::ChangedElsewhere;
        registrar_bitacora(db, userId,
                           u"Modificacion del Delivery de la Factura de Codigo: "_s +
                               QString::number(seen.id));
        tx.commit();
        return Change::Changed;
    });
}

} // namespace quendra
