#pragma once

#include "Rate.h"

namespace quendra::invoicing {

// COD_MND of an invoice.
enum class Currency { Local = 1, UsDollar = 2, Euro = 3 };

// The invoice's own exchange rates (TUS_FAC, TEU_FAC): local units per unit.
struct ExchangeRates
{
    Rate usDollar;
    Rate euro;
};

// Whether the order's rates allow moving its prices between the two
// currencies (each one involved needs a rate above zero).
bool ratesAllow(Currency from, Currency to, const ExchangeRates &rates);
// What the user is told when they do not.
QString missingRateMessage();

// A unit price moved from one currency to another. Through local currency
// first, then into the new one, each step rounded to 1/10 000.
Money convertPrice(Money price, Currency from, Currency to, const ExchangeRates &rates);

} // namespace quendra::invoicing
