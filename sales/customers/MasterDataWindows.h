#pragma once

#include "SalesWindowOpeners.h"

namespace quendra {

// Customers, sectors, companies and the site's master data.
void addMasterDataWindows(SalesWindowOpeners &openers);

} // namespace quendra
