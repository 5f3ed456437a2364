/*
 * Refuses with a message when the order's rates do not allow its currency; otherwise takes the
 * portion share if asked and converts the price from local currency.
 */
#include "LinePricing.h"

using namespace Qt::StringLiterals;

namespace quendra {

std::optional<Money> LinePricing::unitPrice(Money catalogPrice, bool portion, QString *error) const
{
    using invoicing::Currency;
    if (!invoicing::ratesAllow(Currency::Local, currency, rates)) {
        *error = u"La tasa de cambio de la factura debe ser mayor que cero para poner precio "
                 "al producto."_s;
        return std::nullopt;
    }
    const Money price = portion ? portionOf(catalogPrice) : catalogPrice;
    return invoicing::convertPrice(price, Currency::Local, currency, rates);
}

} // namespace quendra
