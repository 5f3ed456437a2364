#pragma once

#include "SalesWindowOpeners.h"

namespace quendra {

// Day change, moving invoices, voids and receipt sequences.
void addDayWindows(SalesWindowOpeners &openers);

} // namespace quendra
