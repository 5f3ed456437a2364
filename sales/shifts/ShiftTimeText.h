#pragma once

#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace quendra {

// A shift's start and end as the shift list shows and takes them: twelve-hour
// "07:00:00 AM", every place typed. Stored as 24-hour "HH:mm:ss" text.
class ShiftTimeText
{
public:
    // The edit mask of the time fields.
    static QString inputMask();
    // What the field shows for a stored time; empty for none.
    static QString shown(const QTime &time);
    // A field's text: a valid time, or an empty optional when the field is
    // blank (`blank` true) or not a time of day (`blank` false).
    static std::optional<QTime> parse(const QString &text, bool *blank);
    // The database value of a time (null when there is none) and back.
    static QVariant stored(const QTime &time);
    static QTime fromStored(const QVariant &value);
};

} // namespace quendra
