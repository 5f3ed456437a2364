#pragma once

#include "frame/Helpers.h"

#include <QDateTime>

namespace quendra {

// When the workstation's shift ends, as full date-times: it starts on the
// working date at its start time and ends the same day at its end time, or the
// next day when the end time is earlier (a shift across midnight). A shift whose
// end equals its start never ends.
class ShiftClock
{
public:
    ShiftClock(const QDate &workingDate, const QTime &start, const QTime &end);

    bool endless() const { return m_endless; }
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }

    bool isOver(const QDateTime &now) const { return !m_endless && now >= m_end; }
    // Over for more than an hour: the reminder's stronger message.
    bool isLongOver(const QDateTime &now) const { return !m_endless && now >= m_end.addSecs(3600); }

private:
    QDateTime m_start;
    QDateTime m_end;
    bool m_endless = false;
};

} // namespace quendra
