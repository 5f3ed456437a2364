#include "DayWindows.h"

namespace quendra {

void addDayWindows(SalesWindowOpeners &openers)
{
    Q_UNUSED(openers)
}

} // namespace quendra
