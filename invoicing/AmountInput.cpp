/*
 * Turns typed text into checked amounts, percentages and whole quantities. Money and percentages
 * go through the shared TypedAmount parser and then get range checks, while quantities are read as
 * plain integers. Every refusal returns nullopt and leaves its reason in `error`, which is written
 * through without a check, so it must not be null.
 */
#include "AmountInput.h"

#include "frame/TypedAmount.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

namespace {

std::optional<Money> parse(const QString &text, const QLocale &locale, QString *error)
{
    return TypedAmount::parse(text, locale, error);
}

} // namespace

std::optional<Money> AmountInput::money(const QString &text, const QLocale &locale, QString *error)
{
    const std::optional<Money> value = parse(text, locale, error);
    if (!value)
        return std::nullopt;
    // A parse failure has already filled `error` and returned above; here zero is allowed and
    // anything below it is refused.
    if (*value < Money()) {
        *error = u"El monto no puede ser negativo."_s;
        return std::nullopt;
    }
    if (value->units() > MaxAmountUnits) {
        *error = u"El monto excede el maximo permitido (%1)."_s.arg(
            Money::fromUnits(MaxAmountUnits).toDisplayString());
        return std::nullopt;
    }
    return value;
}

std::optional<Rate> AmountInput::percentage(const QString &text, const QLocale &locale,
                                            QString *error)
{
    const std::optional<Money> value = parse(text, locale, error);
    if (!value)
        return std::nullopt;
    // The percentage is parsed as an amount, so "12,5" passes and "100,01" fails; the parsed units
    // then pass unchanged into the Rate.
    if (*value < Money() || *value > Money::fromUnits(100 * Money::Scale)) {
        *error = u"El porcentaje debe estar entre 0 y 100."_s;
        return std::nullopt;
    }
    return Rate::fromUnits(value->units());
}

std::optional<int> AmountInput::quantity(const QString &text, int maximum, QString *error)
{
    bool ok = false;
    // Surrounding spaces are ignored; text such as "2.5" or "" fails toInt and is refused with the
    // trimmed text quoted.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        *error = u"La cantidad \"%1\" no es un numero entero valido."_s.arg(text.trimmed());
        return std::nullopt;
    }
    if (value < 1 || value > maximum) {
        *error = u"La cantidad debe estar entre 1 y %1."_s.arg(maximum);
        return std::nullopt;
    }
    return value;
}

} // namespace quendra::invoicing
