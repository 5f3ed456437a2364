/*
 * Checks one reported receipt against what the tax authority rejects. It tests the buyer's RNC or
 * cedula check digit, whether a company-type receipt has a buyer document, and whether the NCF
 * parses and matches the invoice's receipt type. Each check returns Spanish message text, empty
 * when nothing is wrong, which TaxMonth turns into warnings.
 */
#include "ReceiptChecks.h"

#include "frame/TaxIds.h"
#include "invoicing/ReceiptNumber.h"

using namespace Qt::StringLiterals;

namespace quendra::taxreports {

QString ReceiptChecks::typeName(int receiptType)
{
    switch (receiptType) {
    case 1:
        return u"consumidor final"_s;
    case 2:
        return u"credito fiscal"_s;
    case 3:
        return u"gubernamental"_s;
    case 4:
        return u"regimen especial"_s;
    default:
        // Unknown types are named by their number, so messages never lack a type name.
        return u"tipo %1"_s.arg(receiptType);
    }
}

QString ReceiptChecks::document(const QString &typed)
{
    const QString digits = TaxIds::digitsOf(typed);
    // Only digits count, so punctuation or letters around them are ignored. A document with no
    // digits at all is left to buyerRequired.
    if (digits.isEmpty())
        return {};
    if (digits.size() == 9)
        return TaxIds::rncDigitsValid(digits)
                   ? QString()
                   : u"El digito verificador del RNC %1 no es valido."_s.arg(digits);
    if (digits.size() == 11)
        return TaxIds::cedulaDigitsValid(digits)
                   ? QString()
                   : u"El digito verificador de la cedula %1 no es valido."_s.arg(digits);
    return u"El documento \"%1\" no es un RNC (9 digitos) ni una cedula (11 digitos)."_s.arg(
        typed.trimmed());
}

QString ReceiptChecks::buyerRequired(int receiptType, const QString &typed)
{
    // Only types 2 to 4 need a buyer. Any digit in the typed text passes this check, leaving its
    // validity to document().
    if (receiptType < 2 || receiptType > 4 || !TaxIds::digitsOf(typed).isEmpty())
        return {};
    return u"Comprobante de %1 sin RNC o cedula del comprador."_s.arg(typeName(receiptType));
}

QString ReceiptChecks::receiptForm(const QString &receipt, int receiptType)
{
    const auto number = ReceiptNumber::parse(receipt);
    // The raw receipt text is quoted when it cannot be parsed at all.
    if (!number)
        return u"El NCF \"%1\" no tiene ninguna de las formas que emite la DGII."_s.arg(receipt);
    if (!number->isOfType(receiptType))
        return u"El NCF %1 es de tipo %2 y la factura es de %3."_s.arg(
            number->text(), number->typeCode(), typeName(receiptType));
    return {};
}

} // namespace quendra::taxreports
