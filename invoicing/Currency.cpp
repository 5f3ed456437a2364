#include "Currency.h"

namespace quendra::invoicing {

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
    return local;
}

} // namespace quendra::invoicing
