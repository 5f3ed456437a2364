/*
 * Issues, withdraws and voids electronic receipts for stored invoices. forInstallation reads the
 * settings once into a Setup and records any problem instead of throwing. Each issue or credit
 * note then reads the sale, computes its figures, gets the cached signer, builds and signs the
 * document, and stores it through ReceiptStore. Any failure returns a Spanish message before
 * storing, and an empty result means success.
 */
#include "ReceiptIssuer.h"

#include "ReceiptStore.h"
#include "frame/DbError.h"
#include "frame/InstallSettings.h"
#include "frame/InstallationKey.h"
#include "frame/Secrets.h"

using namespace Qt::StringLiterals;

namespace quendra::ecf {

namespace {

// Drops milliseconds so the stored signing time equals the one written into the document, whose
// text stops at seconds.
QDateTime toTheSecond(const QDateTime &now)
{
    return QDateTime(now.date(),
                     QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

} // namespace

ReceiptIssuer::ReceiptIssuer(Setup setup) : m_setup(std::move(setup)) {}

ReceiptIssuer::~ReceiptIssuer() = default;

std::unique_ptr<ReceiptIssuer> ReceiptIssuer::forInstallation(const QString &wdir)
{
    Setup setup;
    try {
        const InstallSettings settings = InstallSettings::load(wdir);
        setup.certificateFile = settings.ecfCertificateFile;
        setup.sequenceExpiry = settings.ecfSequenceExpiry;
        setup.legalTipSurcharge = settings.legalTipSurcharge;
        // A password that is present but not sealed is refused. An empty password passes with no
        // problem and leaves certificatePassword empty.
        if (!settings.ecfCertificatePassword.isEmpty() &&
            !Secrets::isSealed(settings.ecfCertificatePassword)) {
            setup.problem = u"La clave del certificado de firma (ecf/certificate_password en "
                            "SIS_BD.ini) debe guardarse sellada con la llave de la instalación, "
                            "nunca escrita tal cual."_s;
        } else if (!settings.ecfCertificatePassword.isEmpty()) {
            const auto plain =
                Secrets::unseal(InstallationKey::key(), settings.ecfCertificatePassword);
            if (plain)
                setup.certificatePassword = *plain;
            else
                setup.problem = u"La clave del certificado de firma fue guardada con la llave "
                                "de otra instalación: guárdela de nuevo en esta."_s;
        }
    } catch (const ConfigError &e) {
        // A settings error becomes the Setup's problem, so the issuer is still created and refuses
        // every request with that message.
        setup.problem = e.message();
    }
    return std::make_unique<ReceiptIssuer>(std::move(setup));
}

DocumentSigner *ReceiptIssuer::signer(const QDateTime &now, QString *problem)
{
    // A Setup problem blocks signing before the certificate is opened.
    if (!m_setup.problem.isEmpty()) {
        *problem = m_setup.problem;
        return nullptr;
    }
    // Opened again once it expired, so the cashier reads why.
    if (!m_signer || m_signer->expiresAt() < now)
        m_signer = DocumentSigner::open(m_setup.certificateFile, m_setup.certificatePassword, now,
                                        problem);
    return m_signer.get();
}

QString ReceiptIssuer::issue(const QSqlDatabase &db, qint64 invoiceId, const QDateTime &now)
{
    const auto sale = StoredSaleReader::read(db, invoiceId);
    if (!sale)
        return u"La factura %1 no existe."_s.arg(invoiceId);
    QString problem;
    const auto figures = ReceiptFigures::of(*sale, m_setup.legalTipSurcharge, &problem);
    if (!figures)
        return problem;
    // The sequence expiry is compared with the invoice's date, not with now.
    if (ReceiptDocument::needsSequenceExpiry(figures->ecfType)) {
        if (!m_setup.sequenceExpiry.isValid())
            return u"Falta la fecha de vencimiento de la secuencia de comprobantes electrónicos "
                   "(ecf/sequence_expiry en SIS_BD.ini)."_s;
        if (m_setup.sequenceExpiry < sale->invoice.date)
            return u"La secuencia de comprobantes electrónicos venció el %1."_s.arg(
                m_setup.sequenceExpiry.toString(u"dd/MM/yyyy"_s));
    }
    DocumentSigner *key = signer(now, &problem);
    if (!key)
        return problem;
    StoredReceipt receipt;
    receipt.number = sale->invoice.receipt;
    receipt.invoiceId = invoiceId;
    receipt.type = figures->ecfType;
    receipt.signedAt = toTheSecond(now);
    const auto document =
        ReceiptDocument::invoice(*sale, *figures, receipt.signedAt, m_setup.sequenceExpiry);
    // sign returns the security code. The bytes are taken only after signing.
    const auto code = key->sign(*document, &problem);
    if (!code)
        return problem;
    receipt.xml = document->bytes();
    receipt.securityCode = *code;
    // A consumer receipt below the limit also gets a summary carrying the receipt's code, so the
    // summary can only be built after the receipt is signed. It is signed with the same key.
    if (figures->ecfType == 32 && figures->local.total < ReceiptFigures::summaryLimit()) {
        const auto summary = ReceiptDocument::summary(*sale, *figures, *code);
        if (!key->sign(*summary, &problem))
            return problem;
        receipt.summary = summary->bytes();
    }
    // A failed store is reported as the receipt having already been sent to the DGII.
    if (!ReceiptStore::store(db, receipt))
        return u"El comprobante %1 ya se envió a la DGII y no se puede cambiar."_s.arg(
            receipt.number);
    return {};
}

QString ReceiptIssuer::withdraw(const QSqlDatabase &db, const QString &number)
{
    // A failed withdraw is reported as the receipt having already been sent.
    if (ReceiptStore::withdraw(db, number))
        return {};
    return u"El comprobante %1 ya se envió a la DGII: no se puede devolver su número."_s.arg(
        number);
}

QString ReceiptIssuer::issueCreditNote(const QSqlDatabase &db, qint64 invoiceId,
                                       const QString &noteNumber, const QDateTime &now)
{
    auto sale = StoredSaleReader::read(db, invoiceId);
    if (!sale)
        return u"La factura %1 no existe."_s.arg(invoiceId);
    QString problem;
    // Figures are computed from the sale as stored, before its date is changed below.
    const auto figures = ReceiptFigures::of(*sale, m_setup.legalTipSurcharge, &problem);
    if (!figures)
        return problem;
    CreditNoteReference reference{noteNumber, sale->invoice.receipt, sale->invoice.date};
    // The note is dated when it is made; the voided invoice keeps its own date.
    sale->invoice.date = now.date();
    DocumentSigner *key = signer(now, &problem);
    if (!key)
        return problem;
    StoredReceipt receipt;
    receipt.number = noteNumber;
    receipt.invoiceId = invoiceId;
    receipt.type = 34;
    receipt.modifiedNumber = reference.original;
    receipt.signedAt = toTheSecond(now);
    const auto document = ReceiptDocument::creditNote(*sale, *figures, reference, receipt.signedAt);
    const auto code = key->sign(*document, &problem);
    if (!code)
        return problem;
    receipt.xml = document->bytes();
    receipt.securityCode = *code;
    if (!ReceiptStore::store(db, receipt))
        return u"El comprobante %1 ya se envió a la DGII y no se puede cambiar."_s.arg(noteNumber);
    return {};
}

} // namespace quendra::ecf
