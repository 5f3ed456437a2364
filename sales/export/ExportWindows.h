#pragma once

#include "SalesWindowOpeners.h"

namespace quendra {

// The web report export.
void addExportWindows(SalesWindowOpeners &openers);

} // namespace quendra
