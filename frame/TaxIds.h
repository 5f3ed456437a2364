#pragma once

#include <QString>

namespace quendra {

// Dominican taxpayer (RNC, 9 digits) and identity card (cedula, 11 digits)
// numbers in their dashed forms, with their check digits.
class TaxIds
{
public:
    // "13012345" -> "130-12345-d"
    static QString rnc(const QString &firstEightDigits);
    // "0011234567" -> "001-1234567-d"
    static QString cedula(const QString &firstTenDigits);
    static bool isValidRnc(const QString &dashed);
    static bool isValidCedula(const QString &dashed);
    // The digits of a typed document, without separators or mask characters.
    static QString digitsOf(const QString &typed);
    // The same checks on bare digits (9 for an RNC, 11 for a cedula).
    static bool rncDigitsValid(const QString &nineDigits);
    static bool cedulaDigitsValid(const QString &elevenDigits);

private:
    static int rncCheckDigit(const QString &digits);
    static int cedulaCheckDigit(const QString &digits);
};

} // namespace quendra
