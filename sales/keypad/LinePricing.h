#pragma once

#include "invoicing/Currency.h"

#include <QString>
#include <optional>

namespace quendra {

// The unit price a catalog product goes on a line at: its catalog price, the
// portion share of it when the line is a portion, then moved into the order's
// currency. Each step rounds to 1/10 000.
struct LinePricing
{
    invoicing::Rate portionPercent; // VDP_FAC
    invoicing::Currency currency = invoicing::Currency::Local;
    invoicing::ExchangeRates rates;

    Money portionOf(Money price) const { return portionPercent.percentOf(price); }
    // Empty with the reason in `error` when the order's rate for its currency
    // is not above zero.
    std::optional<Money> unitPrice(Money catalogPrice, bool portion, QString *error) const;
};

} // namespace quendra
