/*
 * now returns the moment given to setFixed until reset is called, and the system time otherwise.
 * The state is a single static shared by every caller.
 */
#include "Clock.h"

namespace quendra {

std::optional<QDateTime> Clock::s_fixed;

QDateTime Clock::now()
{
    return s_fixed ? *s_fixed : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    s_fixed = moment;
}

void Clock::reset()
{
    s_fixed.reset();
}

} // namespace quendra
