#pragma once

#include <QDate>
#include <QVariant>
#include <QVariantMap>

namespace quendra {

// The first and last day a report covers, both included. Built from two dates
// in either order: a reversed range is the same period.
struct Period
{
    QDate first;
    QDate last;

    static Period between(const QDate &a, const QDate &b);
    static Period day(const QDate &date) { return {date, date}; }
    // Whole days covered: a single day is 1.
    qint64 days() const { return first.daysTo(last) + 1; }
    bool operator==(const Period &) const = default;

    // The period row every report prints: FCH_INI "Inicio", FCH_FIN "Fin".
    QVariantMap row() const;
};

// A date as the engines return it: a date (MariaDB) or ISO text (SQLite);
// invalid for null.
QDate dateOf(const QVariant &value);

} // namespace quendra
