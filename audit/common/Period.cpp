/*
 * Builds periods in date order and reads dates from either engine.
 */
#include "Period.h"

using namespace Qt::StringLiterals;

namespace quendra {

Period Period::between(const QDate &a, const QDate &b)
{
    // Reversed dates are swapped, so `first` never comes after `last`.
    return a <= b ? Period{a, b} : Period{b, a};
}

QVariantMap Period::row() const
{
    return {{u"FCH_INI"_s, first}, {u"FCH_FIN"_s, last}};
}

QDate dateOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Only the first 10 characters are parsed, so ISO date-time text loses its time. Unparsable
    // text gives an invalid date.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

} // namespace quendra
