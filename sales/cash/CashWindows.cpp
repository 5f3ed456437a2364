#include "CashWindows.h"

namespace quendra {

void addCashWindows(SalesWindowOpeners &openers)
{
    Q_UNUSED(openers)
}

} // namespace quendra
