#pragma once

#include "SalesWindowOpeners.h"

namespace quendra {

// Every back-office window of the sales program, by menu entry.
SalesWindowOpeners allSalesWindows();

} // namespace quendra
