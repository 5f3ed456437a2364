#include "MasterDataWindows.h"

namespace quendra {

void addMasterDataWindows(SalesWindowOpeners &openers)
{
    Q_UNUSED(openers)
}

} // namespace quendra
