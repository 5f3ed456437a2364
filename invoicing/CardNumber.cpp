/*
 * Masks a card number from its end: the last four digits stay, every earlier digit becomes "*",
 * and other characters are kept.
 */
#include "CardNumber.h"

namespace quendra::invoicing {

QString truncatedCardNumber(const QString &typed)
{
    QString out = typed;
    int keep = 4;
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        if (!out.at(i).isDigit())
            continue;
        if (keep > 0)
            --keep;
        else
            out[i] = u'*';
    }
    return out;
}

} // namespace quendra::invoicing
