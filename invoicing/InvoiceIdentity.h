#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

namespace quendra::invoicing {

// IDN_FAC: the working date's year, month and day and the closing's hour,
// minute and second, all digits ("20140305090703"). When another invoice
// already carries that identity (two stations closing in the same second) the
// invoice's own key is appended ("20140305090703-1234"), which no other
// invoice can share. The column's unique key settles a race between the two.
class InvoiceIdentity
{
public:
    static QString base(const QDate &workingDate, const QTime &now);
    // Gives the stored invoice its identity, inside the caller's transaction.
    static QString assign(const QSqlDatabase &db, qint64 invoiceId, const QString &base);
};

} // namespace quendra::invoicing
