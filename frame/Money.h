#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace quendra {

// Fixed-point amount in 1/10 000 units. Conversions from floating point and
// from wider decimal texts round half to even, so stored money never drifts.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    static Money fromDouble(double value);
    // Accepts "1234.5", "-0.00005", "1,234.50", "1.5e-3"; returns false on
    // anything else, on texts longer than MaxTextLength and on amounts beyond
    // 14 whole digits. Machine texts (database values); what a user types goes
    // through TypedAmount.
    static bool fromString(const QString &text, Money *out);
    static constexpr qsizetype MaxTextLength = 64;
    // Database values: numbers or numeric texts; null and empty read as zero.
    static Money fromVariant(const QVariant &value);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Scale); }
    // Plain decimal text with four places ("1234.5000"), for binding.
    QString toPlainString() const;
    // "###,###,###,###,##0.00", rounded half to even to cents.
    QString toDisplayString() const;
    QVariant toVariant() const { return toPlainString(); }

    Money operator+(Money o) const { return Money(m_units + o.m_units); }
    Money operator-(Money o) const { return Money(m_units - o.m_units); }
    Money operator-() const { return Money(-m_units); }
    Money &operator+=(Money o)
    {
        m_units += o.m_units;
        return *this;
    }
    Money &operator-=(Money o)
    {
        m_units -= o.m_units;
        return *this;
    }
    Money operator*(std::int64_t n) const { return Money(m_units * n); }
    // Multiplies by a rate and rounds the result half to even.
    Money times(double factor) const;
    auto operator<=>(const Money &) const = default;

private:
    explicit constexpr Money(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

// Divides rounding half to even; used by every money rounding step.
std::int64_t divideRoundHalfEven(std::int64_t numerator, std::int64_t denominator);

} // namespace quendra

Q_DECLARE_METATYPE(quendra::Money)
