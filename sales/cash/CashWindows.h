#pragma once

#include "SalesWindowOpeners.h"

namespace quendra {

// Shifts, the shift change and cash counts.
void addCashWindows(SalesWindowOpeners &openers);

} // namespace quendra
