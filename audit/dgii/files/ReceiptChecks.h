#pragma once

#include <QString>

namespace quendra::taxreports {

// What the authority rejects in a reported receipt, told in words; each check
// returns an empty text when it finds nothing wrong.
class ReceiptChecks
{
public:
    // The buyer's document: an RNC (9 digits, weights 7,9,8,6,5,4,3,2) or a
    // cedula (11 digits, Luhn) with its check digit; empty is not checked here.
    static QString document(const QString &typed);
    // Receipts made out to a company (tax credit, government, special regime)
    // need the buyer's document.
    static QString buyerRequired(int receiptType, const QString &typed);
    // The number has one of the issued forms and carries the code of its type.
    static QString receiptForm(const QString &receipt, int receiptType);
    // A receipt type's name, for messages.
    static QString typeName(int receiptType);
};

} // namespace quendra::taxreports
