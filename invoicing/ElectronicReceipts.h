#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace quendra::invoicing {

// What a closing does when its invoice takes an electronic receipt number:
// build, sign and store the document inside the closing's own transaction.
// The closings only know this interface; the program gives them the
// installation's implementation (library quendra_ecf).
class ElectronicReceipts
{
public:
    virtual ~ElectronicReceipts() = default;
    // Called inside the closing's transaction once the invoice, its lines and
    // its number are stored. Returns an empty text when the document is
    // stored, otherwise why it could not be (in Spanish, for the cashier): the
    // closing then writes nothing. Throws DbError as any statement does.
    virtual QString issue(const QSqlDatabase &db, qint64 invoiceId, const QDateTime &now) = 0;
    // A number given back to the pool takes its unsent document with it.
    // Returns why it cannot (the document already went to the authority).
    virtual QString withdraw(const QSqlDatabase &db, const QString &number) = 0;
};

// Whether a receipt number is of the electronic series ("E" + 12 digits).
bool isElectronicNumber(const QString &number);

// The closings' calls: a closing without an implementation is refused.
QString issueElectronic(ElectronicReceipts *receipts, const QSqlDatabase &db, qint64 invoiceId,
                        const QDateTime &now);
QString withdrawElectronic(ElectronicReceipts *receipts, const QSqlDatabase &db,
                           const QString &number);

} // namespace quendra::invoicing
