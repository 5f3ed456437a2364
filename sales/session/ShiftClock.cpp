#include "ShiftClock.h"

namespace quendra {

ShiftClock::ShiftClock(const QDate &workingDate, const QTime &start, const QTime &end)
    : m_start(workingDate, start), m_end(workingDate, end), m_endless(start == end)
{
    if (end < start)
        m_end = m_end.addDays(1);
}

int minutesForward(const QTime &from, const QTime &to)
{
    const int a = from.hour() * 60 + from.minute();
    const int b = to.hour() * 60 + to.minute();
    return (b - a + 24 * 60) % (24 * 60);
}

} // namespace quendra
