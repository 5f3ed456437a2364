#pragma once

#include "XmlTree.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace quendra::ecf {

// The business's signing certificate (PKCS#12) and the enveloped signature the
// authority asks for: RSA-SHA256 over the inclusive canonical form, a SHA-256
// digest of the whole document, the certificate in KeyInfo/X509Data.
class DocumentSigner
{
public:
    ~DocumentSigner();
    DocumentSigner(const DocumentSigner &) = delete;
    DocumentSigner &operator=(const DocumentSigner &) = delete;

    // The certificate of `file` opened with `password` and valid at `now`;
    // nothing, and in `problem` the cause in Spanish (missing or unreadable
    // file, wrong password, expired or not yet valid), otherwise.
    static std::unique_ptr<DocumentSigner> open(const QString &file, const QString &password,
                                                const QDateTime &now, QString *problem);

    // Appends the signature as the root's last child. Returns the document's
    // security code (the first six characters of SignatureValue); nothing, and
    // the cause in `problem`, when signing fails.
    std::optional<QString> sign(XmlTree &tree, QString *problem);

    const QDateTime &expiresAt() const { return m_expires; }

private:
    DocumentSigner() = default;
    struct Key;
    std::unique_ptr<Key> m_key;
    QDateTime m_expires;
};

} // namespace quendra::ecf
