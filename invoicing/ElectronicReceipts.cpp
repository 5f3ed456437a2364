/*
 * Routes the closings' electronic-document calls. Without an implementation, issue and withdraw
 * both return the same refusal text, and callers treat that like any other non-empty failure. A
 * number counts as electronic only when ReceiptNumber parses it and reports the electronic form.
 */
#include "ElectronicReceipts.h"

#include "ReceiptNumber.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

namespace {

QString noSigner()
{
    return u"Esta estación no está preparada para emitir comprobantes electrónicos: "
           "configure el certificado de firma."_s;
}

} // namespace

bool isElectronicNumber(const QString &number)
{
    const auto parsed = ReceiptNumber::parse(number);
    // Text that does not parse counts as not electronic.
    return parsed && parsed->form() == ReceiptNumber::Form::Electronic;
}

QString issueElectronic(ElectronicReceipts *receipts, const QSqlDatabase &db, qint64 invoiceId,
                        const QDateTime &now)
{
    return receipts ? receipts->issue(db, invoiceId, now) : noSigner();
}

QString withdrawElectronic(ElectronicReceipts *receipts, const QSqlDatabase &db,
                           const QString &number)
{
    return receipts ? receipts->withdraw(db, number) : noSigner();
}

} // namespace quendra::invoicing
