#include "Money.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quendra {

std::int64_t divideRoundHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    std::int64_t q = numerator / denominator;
    std::int64_t r = numerator % denominator;
    if (r < 0) {
        r += denominator;
        q -= 1;
    }
    const std::int64_t twice = 2 * r;
    if (twice > denominator || (twice == denominator && (q % 2 != 0)))
        q += 1;
    return q;
}

Money Money::fromDouble(double value)
{
    // Go through the shortest decimal text so 0.1 stays 0.1 and ties are real ties.
    Money m;
    const QString shortest = QString::number(value, 'g', QLocale::FloatingPointShortest);
    fromString(shortest, &m);
    return m;
}

bool Money::fromString(const QString &input, Money *out)
{
    // Longer than any amount or database text: refused before any work.
    if (input.size() > MaxTextLength)
        return false;
    QString text = input.trimmed();
    text.remove(u',');
    if (text.isEmpty())
        return false;
    // Exponent forms come from floating point texts.
    int exponent = 0;
    const qsizetype e = text.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exponent = text.mid(e + 1).toInt(&ok);
        if (!ok)
            return false;
        text.truncate(e);
    }
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    const qsizetype dot = text.indexOf(u'.');
    QString intPart = dot < 0 ? text : text.left(dot);
    QString fracPart = dot < 0 ? QString() : text.mid(dot + 1);
    if (intPart.isEmpty() && fracPart.isEmpty())
        return false;
    // ASCII digits only: other scripts' digits would read as zero.
    for (QChar c : QString(intPart + fracPart))
        if (c < u'0' || c > u'9')
            return false;
    // Built once: every money value read from the database comes through here.
    static const QRegularExpression leadingZeros(u"^0+"_s);
    static const QRegularExpression nonZero(u"[1-9]"_s);
    QString digits = intPart + fracPart;
    const bool zero = !digits.contains(nonZero);
    // The exponent never decides how much is built: past these bounds the
    // value is either below half a unit or beyond any amount.
    const int bound = int(MaxTextLength) + 8;
    if (zero || exponent < -bound) {
        *out = Money();
        return true;
    }
    if (exponent > bound)
        return false;
    // Shift the decimal point by the exponent.
    qsizetype pointPos = intPart.size() + exponent;
    if (pointPos < 0) {
        digits.prepend(QString(-pointPos, u'0'));
        pointPos = 0;
    }
    if (pointPos > digits.size())
        digits.append(QString(pointPos - digits.size(), u'0'));
    intPart = digits.left(pointPos);
    fracPart = digits.mid(pointPos);
    intPart.remove(leadingZeros); // keep small
    if (intPart.size() > 14)
        return false;
    // Keep five fractional digits plus a sticky flag to round half to even.
    const QString first4 = QString(fracPart + u"0000"_s).left(4);
    const QString rest = fracPart.mid(4);
    std::int64_t units =
        (intPart.isEmpty() ? 0 : intPart.toLongLong()) * Scale + first4.toLongLong();
    if (!rest.isEmpty()) {
        const int next = rest.at(0).digitValue();
        const bool sticky = rest.mid(1).contains(nonZero);
        if (next > 5 || (next == 5 && (sticky || (units % 2 != 0))))
            units += 1;
    }
    *out = Money(negative ? -units : units);
    return true;
}

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    Money m;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money(value.toLongLong() * Scale);
    default:
        if (fromString(value.toString(), &m))
            return m;
        return {};
    }
}

QString Money::toPlainString() const
{
    const std::int64_t a = m_units < 0 ? -m_units : m_units;
    return (m_units < 0 ? u"-"_s : QString()) + QString::number(a / Scale) + u'.' +
           QString::number(a % Scale).rightJustified(4, u'0');
}

QString Money::toDisplayString() const
{
    const std::int64_t cents = divideRoundHalfEven(m_units, 100);
    const std::int64_t a = cents < 0 ? -cents : cents;
    QString whole = QString::number(a / 100);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u',');
    return (cents < 0 ? u"-"_s : QString()) + whole + u'.' +
           QString::number(a % 100).rightJustified(2, u'0');
}

Money Money::times(double factor) const
{
    Money f = fromDouble(factor);
    // units * f.units / Scale, in 128 bits to avoid overflow.
    const __int128 product = static_cast<__int128>(m_units) * f.m_units;
    __int128 q = product / Scale;
    __int128 r = product % Scale;
    if (r < 0) {
        r += Scale;
        q -= 1;
    }
    if (2 * r > Scale || (2 * r == Scale && (q % 2 != 0)))
        q += 1;
    return Money(static_cast<std::int64_t>(q));
}

} // namespace quendra
