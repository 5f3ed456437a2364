/*
 * Judges a typed document by its digits alone. TaxIds strips the separators, then the length and
 * the check digit decide the verdict.
 */
#include "DocumentCheck.h"

#include "frame/TaxIds.h"

namespace quendra {

namespace {

bool lengthFits(qsizetype length, int documentType)
{
    switch (documentType) {
    case 1:
        return length == 9;
    case 2:
        return length == 11;
    default:
        // Any type other than 1 or 2 accepts either length.
        return length == 9 || length == 11;
    }
}

} // namespace

DocumentCheck DocumentCheck::of(const QString &typed, int documentType)
{
    DocumentCheck check;
    check.digits = TaxIds::digitsOf(typed);
    // Empty, all-zero or wrongly sized digits keep the default Refused verdict. For example, type
    // 1 with 11 digits is refused.
    const bool allZero = check.digits.count(u'0') == check.digits.size();
    if (check.digits.isEmpty() || allZero || !lengthFits(check.digits.size(), documentType))
        return check;
    // Only 9 or 11 digits reach here, so the length alone picks the check-digit rule.
    const bool valid = check.digits.size() == 9 ? TaxIds::rncDigitsValid(check.digits)
                                                : TaxIds::cedulaDigitsValid(check.digits);
    check.verdict = valid ? Verdict::Valid : Verdict::CheckDigitWrong;
    return check;
}

} // namespace quendra
