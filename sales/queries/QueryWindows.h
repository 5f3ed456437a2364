#pragma once

#include "SalesWindowOpeners.h"

namespace quendra {

// The sales queries.
void addQueryWindows(SalesWindowOpeners &openers);

} // namespace quendra
