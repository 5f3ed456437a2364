#include "QueryWindows.h"

namespace quendra {

void addQueryWindows(SalesWindowOpeners &openers)
{
    Q_UNUSED(openers)
}

} // namespace quendra
