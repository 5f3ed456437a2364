/*
 * Turns a sale's stored values into the text printed on paper: the line descriptions and the
 * masked card numbers.
 */
#include "PrintedText.h"

using namespace Qt::StringLiterals;

namespace quendra::printing {

QString PrintedText::lineDescription(bool portion, const QString &product, const QString &comment,
                                     const QString &standardComment)
{
    QString text = portion ? u"PORCION DE: "_s + product : product;
    // New lines carry a one-space comment: nothing to print.
    if (const QString typed = comment.trimmed(); !typed.isEmpty())
        text += u". "_s + typed;
    // A standard comment deleted since keeps the line readable.
    text += standardComment.isEmpty() ? u"."_s : u", "_s + standardComment + u'.';
    return text;
}

QString PrintedText::cardNumber(const QString &stored)
{
    qsizetype digits = 0;
    for (const QChar c : stored)
        digits += c.isDigit() || c == u'*' ? 1 : 0;
    // Both digits and '*' count here, so a value that is only a mask is returned as it is.
    if (digits == 0)
        return {};
    QString printed = stored;
    qsizetype kept = 0;
    // The walk runs from the end and keeps the last four digit-or-star characters; separators keep
    // their place. For example, "1234-5678" becomes "****-5678".
    for (qsizetype i = printed.size() - 1; i >= 0; --i) {
        if (!printed[i].isDigit() && printed[i] != u'*')
            continue;
        if (kept++ >= 4)
            printed[i] = u'*';
    }
    return printed;
}

} // namespace quendra::printing
