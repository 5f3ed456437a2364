#pragma once

#include "frame/Money.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace quendra::invoicing {

// A percentage or an exchange rate, kept to four decimals like money so that
// products of the two round exactly (half to even), never through binary floats.
class Rate
{
public:
    constexpr Rate() = default;
    static constexpr Rate fromUnits(std::int64_t units) { return Rate(units); }
    static Rate fromDouble(double value);
    // Database values: numbers or numeric texts; null reads as zero.
    static Rate fromVariant(const QVariant &value);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Money::Scale); }
    bool isPositive() const { return m_units > 0; }

    // amount × this, the rate read as a factor ("× 50.00").
    Money times(Money amount) const;
    // amount × this / 100, the rate read as a percentage ("10 % of").
    Money percentOf(Money amount) const;
    // amount ÷ this; the rate must not be zero.
    Money divide(Money amount) const;

    auto operator<=>(const Rate &) const = default;

private:
    explicit constexpr Rate(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

} // namespace quendra::invoicing
