/*
 * Turns the text typed in a numeric settings field into the value its column stores, and a stored
 * value back into text. read() picks the parser by kind: percentages and money go through
 * invoicing::AmountInput, rates take the money parse plus a range check, and whole numbers are
 * tested as digits and against minimum and maximum. Any refusal is prefixed with the caption.
 * show() formats through plain() so that saving what is shown keeps the same number.
 */
#include "NumberRule.h"

#include "FieldChecks.h"
#include "invoicing/AmountInput.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The largest exchange rate taken: far above any real one, far below an overflow.
constexpr qint64 MaxRateUnits = 1'000'000 * Money::Scale;

// Plain notation with every decimal that counts and at least two, so showing
// a value and saving it again never rounds it.
QString plain(Money value)
{
    // Trailing zeros are dropped only while more than two decimals remain. "12.5000" loses two
    // zeros and stops at "12.50", where the '.' sits at size-3, and "0.1250" becomes "0.125".
    QString text = value.toPlainString();
    while (text.endsWith(u'0') && text.indexOf(u'.') < text.size() - 3)
        text.chop(1);
    return text;
}

} // namespace

std::optional<QVariant> NumberRule::read(const QString &text, const QLocale &locale,
                                         QString *error) const
{
    QString why;
    std::optional<QVariant> value;
    switch (kind) {
    case Kind::Percent:
        // Percent and rate columns store a double, and money columns store Money's own variant.
        if (const auto rate = invoicing::AmountInput::percentage(text, locale, &why))
            value = rate->toDouble();
        break;
    case Kind::Money:
        if (const auto amount = invoicing::AmountInput::money(text, locale, &why))
            value = amount->toVariant();
        break;
    case Kind::Rate:
        if (const auto amount = invoicing::AmountInput::money(text, locale, &why)) {
            // units() is the scaled integer, so MaxRateUnits is a rate of 1,000,000. Zero and
            // negative rates that parse are refused here with the range message.
            if (amount->units() <= 0 || amount->units() > MaxRateUnits)
                why = u"La tasa debe ser mayor que 0 y no mayor que %1."_s.arg(
                    Money::fromUnits(MaxRateUnits).toDisplayString());
            else
                value = amount->toDouble();
        } else if (text.trimmed().startsWith(u'-')) {
            // When money() refuses a text starting with '-', this plainer message replaces the
            // parser's reason.
            why = u"La tasa debe ser mayor que 0."_s;
        }
        break;
    case Kind::Whole: {
        const QString digits = text.trimmed();
        // Nine digits at most keeps toLongLong clear of overflow before the range test. With
        // 1…1440, "1441" passes the digit test and is then refused by the range message.
        if (!FieldChecks::digitsOnly(digits) || digits.size() > 9)
            why = u"Solo admite digitos (un numero entero entre %1 y %2)."_s.arg(minimum).arg(
                maximum);
        else if (const qint64 n = digits.toLongLong(); n < minimum || n > maximum)
            why = u"Debe ser un numero entre %1 y %2."_s.arg(minimum).arg(maximum);
        else
            value = n;
        break;
    }
    }
    // error is written only on refusal, e.g. "%ITBIS: " followed by the reason.
    if (!value)
        *error = caption + u": "_s + why;
    return value;
}

QString NumberRule::show(const QVariant &stored) const
{
    switch (kind) {
    case Kind::Money:
        return plain(Money::fromVariant(stored));
    case Kind::Percent:
    case Kind::Rate:
        // Doubles go through Money so percentages and rates get the same plain formatting as
        // money, with at least two decimals.
        return plain(Money::fromDouble(stored.toDouble()));
    case Kind::Whole:
        return QString::number(stored.toLongLong());
    }
    return {};
}

} // namespace quendra
