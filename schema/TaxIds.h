#pragma once

#include <QString>

namespace quendra::schema {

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

private:
    static int rncCheckDigit(const QString &digits);
    static int cedulaCheckDigit(const QString &digits);
};

} // namespace quendra::schema
