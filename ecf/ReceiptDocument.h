#pragma once

#include "ReceiptFigures.h"
#include "XmlTree.h"

#include <QDateTime>
#include <memory>

namespace quendra::ecf {

// The invoice an electronic credit note voids.
struct CreditNoteReference
{
    QString number;   // the note's own e-NCF (E34…)
    QString original; // the e-NCF it voids
    QDate originalDate;
};

// The unsigned documents of a stored invoice, fields in the schemas' order.
// The signature is appended by DocumentSigner as the root's last child.
class ReceiptDocument
{
public:
    // The e-CF (types 31, 32, 44 and 45). sequenceExpiry: the date the
    // authority gave the sequence; the types that carry it need it.
    static std::unique_ptr<XmlTree> invoice(const StoredSale &sale, const ReceiptFigures &figures,
                                            const QDateTime &signedAt, const QDate &sequenceExpiry);
    // Type 34, modification code 1: voids the whole invoice.
    static std::unique_ptr<XmlTree> creditNote(const StoredSale &sale,
                                               const ReceiptFigures &figures,
                                               const CreditNoteReference &reference,
                                               const QDateTime &signedAt);
    // The consumer summary of a type-32 receipt below the limit, which carries
    // the security code of the signed receipt instead of its lines.
    static std::unique_ptr<XmlTree> summary(const StoredSale &sale, const ReceiptFigures &figures,
                                            const QString &securityCode);

    // Whether a type needs the sequence's expiry date.
    static bool needsSequenceExpiry(int ecfType) { return ecfType != 32 && ecfType != 34; }
    static QString dateText(const QDate &date);
    static QString dateTimeText(const QDateTime &moment);
};

} // namespace quendra::ecf
