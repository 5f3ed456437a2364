/*
 * Plain conversions between dates, times of day, padded text, numeric flags and the legacy
 * password text; none of them keeps state between calls.
 */
#include "Helpers.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace quendra {

QString fecha_texto(int order, QChar separator, const QDate &date)
{
    const QString d = QString::number(date.day());
    const QString m = QString::number(date.month());
    const QString y = QString::number(date.year());
    switch (order) {
    case 0:
        return d + separator + m + separator + y;
    case 1:
        return m + separator + d + separator + y;
    default:
        return y + separator + m + separator + d;
    }
}

QString fecha_texto(int order, QChar separator, const QDateTime &dateTime)
{
    return fecha_texto(order, separator, dateTime.date());
}

QString rellenar_texto(const QString &text, int width, int alignment, QChar fill)
{
    // Starts as width fill characters and overwrites one end: for "42" at width 5 with '0',
    // alignment 0 gives "00042" and 1 gives "42000".
    QString result(width, fill);
    const int n = std::min<int>(int(text.size()), width);
    if (alignment == 0)
        result.replace(width - n, n, text.right(n));
    else if (alignment == 1)
        result.replace(0, n, text.left(n));
    return result;
}

qint16 bool_a_num(bool flag)
{
    return flag ? 1 : 0;
}

bool num_a_bool(qint16 value)
{
    return value != 0;
}

int minutos_entre(const QTime &first, const QTime &second)
{
    const int a = first.hour() * 60 + first.minute();
    const int b = second.hour() * 60 + second.minute();
    // Times are taken as minutes since midnight, so the gap is the same in either argument order
    // and never wraps: 23:50 and 00:10 give 1420, not 20.
    return std::abs(b - a);
}

int minutos_entre(const QDateTime &first, const QDateTime &second)
{
    return minutos_entre(first.time(), second.time());
}

QString encriptar_clave(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return {};
    quint16 sum = 0;
    for (QChar c : text)
        sum = quint16(sum + c.unicode());
    // The shift is the code-unit sum divided by the length, both wrapping at 16 bits: "ab" sums to
    // 195, gives 97, and yields the units 97, 194, 195.
    const quint16 q = quint16(sum / n);
    QString result;
    result.reserve(n + 1);
    result.append(QChar(q));
    for (QChar c : text)
        result.append(QChar(quint16(c.unicode() + q)));
    return result;
}

static const QString kTimeFormat = u"hh:mm:ss AP"_s;

QString hora_texto(const QTime &time)
{
    return time.toString(kTimeFormat);
}

QTime hora_desde_texto(const QString &text)
{
    QTime t = QTime::fromString(text.trimmed(), kTimeFormat);
    if (!t.isValid())
        t = QTime::fromString(text.trimmed(), u"HH:mm:ss"_s);
    return t;
}

QString fecha_corta(const QDate &date)
{
    return date.toString(u"dd/MM/yyyy"_s);
}

int minutesForward(const QTime &from, const QTime &to)
{
    const int a = from.hour() * 60 + from.minute();
    const int b = to.hour() * 60 + to.minute();
    // Adding a full day before the modulo keeps the result non-negative: 10:00 to 09:30 gives (570
    // - 600 + 1440) % 1440 = 1410.
    return (b - a + 24 * 60) % (24 * 60);
}

} // namespace quendra
