/*
 * Builds and stores IDN_FAC. assign first tries the bare date-and-time base. When that value is
 * already taken, or storing it hits a duplicate key, it stores base + "-" + the invoice id
 * instead.
 */
#include "InvoiceIdentity.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

QString InvoiceIdentity::base(const QDate &workingDate, const QTime &now)
{
    // Working date 2014-03-05 at 09:07:03 gives "20140305090703".
    return workingDate.toString(u"yyyyMMdd"_s) + now.toString(u"HHmmss"_s);
}

QString InvoiceIdentity::assign(const QSqlDatabase &db, qint64 invoiceId, const QString &base)
{
    const QString store = u"UPDATE DAT_FAC SET IDN_FAC = ? WHERE ID_FAC = ?"_s;
    // The check covers the usual clash without a failing statement; the catch covers a race
    // between the check and the update.
    if (!exists(db, u"SELECT 1 FROM DAT_FAC WHERE IDN_FAC = ?"_s, {base})) {
        try {
            run(db, store, {base, invoiceId});
            return base;
        } catch (const DbError &e) {
            // Another station stored the same second first; only this
            // statement failed, the transaction goes on.
            if (e.cause() != DbError::Cause::Duplicate)
                throw;
        }
    }
    const QString own = base + u'-' + QString::number(invoiceId);
    run(db, store, {own, invoiceId});
    return own;
}

} // namespace quendra::invoicing
