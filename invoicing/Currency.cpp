/*
 * Checks and applies an invoice's own exchange rates. convertPrice always passes through local
 * currency, so dollars to euros multiplies by the dollar rate and then divides by the euro rate.
 */
#include "Currency.h"

namespace quendra::invoicing {

bool ratesAllow(Currency from, Currency to, const ExchangeRates &rates)
{
    const bool needsUs = from == Currency::UsDollar || to == Currency::UsDollar;
    const bool needsEuro = from == Currency::Euro || to == Currency::Euro;
    // A currency that is not involved needs no rate, so Local to Euro checks only the euro rate.
    return (!needsUs || rates.usDollar.isPositive()) && (!needsEuro || rates.euro.isPositive());
}

QString missingRateMessage()
{
    return QStringLiteral("La tasa de cambio de la factura debe ser mayor que cero para cambiar la "
                          "moneda.");
}

Money convertPrice(Money price, Currency from, Currency to, const ExchangeRates &rates)
{
    if (from == to)
        return price;
    Money local = price;
    if (from == Currency::UsDollar)
        local = rates.usDollar.times(price);
    else if (from == Currency::Euro)
        local = rates.euro.times(price);
    switch (to) {
    case Currency::Local:
        return local;
    case Currency::UsDollar:
        return rates.usDollar.divide(local);
    case Currency::Euro:
        return rates.euro.divide(local);
    }
    // Reached only when `to` holds a value outside the enum, since every enumerator returns above.
    return local;
}

} // namespace quendra::invoicing
