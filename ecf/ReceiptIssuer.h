#pragma once

#include "DocumentSigner.h"
#include "ReceiptDocument.h"
#include "invoicing/ElectronicReceipts.h"

#include <memory>

namespace quendra::ecf {

// The installation's electronic receipts: each closing that takes an e-NCF
// has its invoice's document built, signed and stored here, inside the
// closing's transaction.
class ReceiptIssuer : public invoicing::ElectronicReceipts
{
public:
    struct Setup
    {
        QString certificateFile;
        QString certificatePassword; // in the clear, in memory only
        QDate sequenceExpiry;
        int legalTipSurcharge = 0;
        // Set when the settings could not be read; every issue is refused with it.
        QString problem;
    };

    explicit ReceiptIssuer(Setup setup);
    ~ReceiptIssuer() override;

    // The settings of SIS_BD.ini, the certificate's password unsealed with
    // the installation key. Never throws: a bad setting refuses each closing.
    static std::unique_ptr<ReceiptIssuer> forInstallation(const QString &wdir);

    QString issue(const QSqlDatabase &db, qint64 invoiceId, const QDateTime &now) override;
    QString withdraw(const QSqlDatabase &db, const QString &number) override;
    // The credit note `noteNumber` (E34…) voiding the stored invoice, signed
    // and stored like an invoice's document. Returns why it could not be.
    QString issueCreditNote(const QSqlDatabase &db, qint64 invoiceId, const QString &noteNumber,
                            const QDateTime &now);

private:
    DocumentSigner *signer(const QDateTime &now, QString *problem);

    Setup m_setup;
    std::unique_ptr<DocumentSigner> m_signer;
};

} // namespace quendra::ecf
