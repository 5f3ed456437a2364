#pragma once

#include <QString>

namespace quendra::printing {

// How a sale's stored values read on paper.
class PrintedText
{
public:
    // "PORCION DE: " for a portion, the product text, ". " and the free comment
    // when there is one, then ", " and the standard comment and "." or just ".".
    static QString lineDescription(bool portion, const QString &product, const QString &comment,
                                   const QString &standardComment);

    // A card number keeps its mask and its last four digits; every other digit
    // becomes "*". A number without digits (the empty mask) prints as nothing.
    static QString cardNumber(const QString &stored);
};

} // namespace quendra::printing
