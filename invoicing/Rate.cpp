/*
 * Performs fixed-point products and quotients of money and rates on 128-bit intermediates,
 * rounding half to even. Rates share Money's scale, so conversions reuse Money's parsing and keep
 * its units.
 */
#include "Rate.h"

namespace quendra::invoicing {

namespace {

// Half-to-even division on 128 bits: money times a rate overflows 64 bits long
// before either value is unreasonable.
std::int64_t divideWide(__int128 numerator, __int128 denominator)
{
    // A positive denominator makes the remainder correction below valid.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 q = numerator / denominator;
    __int128 r = numerator % denominator;
    // Moves to floor division so the remainder lies in [0, denominator). Example: -5/2 gives q -3,
    // r 1.
    if (r < 0) {
        r += denominator;
        q -= 1;
    }
    const __int128 twice = 2 * r;
    // Exact halves round to the even quotient: 7/2 gives 4, 5/2 gives 2, and -5/2 gives -2.
    if (twice > denominator || (twice == denominator && (q % 2 != 0)))
        q += 1;
    return static_cast<std::int64_t>(q);
}

} // namespace

Rate Rate::fromDouble(double value)
{
    return Rate(Money::fromDouble(value).units());
}

Rate Rate::fromVariant(const QVariant &value)
{
    return Rate(Money::fromVariant(value).units());
}

Money Rate::times(Money amount) const
{
    return Money::fromUnits(
        divideWide(static_cast<__int128>(amount.units()) * m_units, Money::Scale));
}

Money Rate::percentOf(Money amount) const
{
    // Divides by Scale × 100. Example: 10 % (100000 units) of 25.00 (250000 units) is 25·10⁹ / 10⁶
    // = 25000 units, which is 2.50.
    return Money::fromUnits(
        divideWide(static_cast<__int128>(amount.units()) * m_units, Money::Scale * 100));
}

Money Rate::divide(Money amount) const
{
    Q_ASSERT(m_units != 0);
    return Money::fromUnits(
        divideWide(static_cast<__int128>(amount.units()) * Money::Scale, m_units));
}

} // namespace quendra::invoicing
