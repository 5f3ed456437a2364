/*
 * Computes and checks the check digits of RNC and cedula numbers. The formatters append a computed
 * digit, and the validators check the dashed shape, strip the dashes and compare. The helpers read
 * only the leading 8 or 10 characters as digits.
 */
#include "TaxIds.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra {

int TaxIds::rncCheckDigit(const QString &digits)
{
    static constexpr int weights[8] = {7, 9, 8, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += digits.at(i).digitValue() * weights[i];
    const int rest = sum % 11;
    // For example, a sum of 100 leaves rest 1 and gives digit 1, a sum of 101 leaves 2 and gives
    // 9, and rest 0 gives 2.
    return rest == 0 ? 2 : rest == 1 ? 1 : 11 - rest;
}

int TaxIds::cedulaCheckDigit(const QString &digits)
{
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        int product = digits.at(i).digitValue() * (i % 2 == 0 ? 1 : 2);
        // Subtracting 9 adds the two digits of a doubled value, e.g. 7 × 2 = 14 counts as 5.
        sum += product > 9 ? product - 9 : product;
    }
    // The outer % 10 makes a sum that is already a multiple of ten give 0 rather than 10.
    return (10 - sum % 10) % 10;
}

QString TaxIds::rnc(const QString &firstEightDigits)
{
    return firstEightDigits.left(3) + u'-' + firstEightDigits.mid(3, 5) + u'-' +
           QString::number(rncCheckDigit(firstEightDigits));
}

QString TaxIds::cedula(const QString &firstTenDigits)
{
    return firstTenDigits.left(3) + u'-' + firstTenDigits.mid(3, 7) + u'-' +
           QString::number(cedulaCheckDigit(firstTenDigits));
}

bool TaxIds::isValidRnc(const QString &dashed)
{
    static const QRegularExpression shape(u"^\\d{3}-\\d{5}-\\d$"_s);
    if (!shape.match(dashed).hasMatch())
        return false;
    return rncDigitsValid(QString(dashed).remove(u'-'));
}

QString TaxIds::digitsOf(const QString &typed)
{
    QString digits;
    for (QChar c : typed)
        if (c.isDigit())
            digits += c;
    return digits;
}

bool TaxIds::rncDigitsValid(const QString &nineDigits)
{
    return rncCheckDigit(nineDigits) == nineDigits.at(8).digitValue();
}

bool TaxIds::cedulaDigitsValid(const QString &elevenDigits)
{
    return cedulaCheckDigit(elevenDigits) == elevenDigits.at(10).digitValue();
}

bool TaxIds::isValidCedula(const QString &dashed)
{
    static const QRegularExpression shape(u"^\\d{3}-\\d{7}-\\d$"_s);
    if (!shape.match(dashed).hasMatch())
        return false;
    return cedulaDigitsValid(QString(dashed).remove(u'-'));
}

} // namespace quendra
