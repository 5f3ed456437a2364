/*
 * Builds the shift's start and end date-times, moving an end earlier than the start to the next
 * day.
 */
#include "ShiftClock.h"

namespace quendra {

ShiftClock::ShiftClock(const QDate &workingDate, const QTime &start, const QTime &end)
    : m_start(workingDate, start), m_end(workingDate, end), m_endless(start == end)
{
    if (end < start)
        m_end = m_end.addDays(1);
}

} // namespace quendra
