#pragma once

#include "SalesWindowOpeners.h"

namespace quendra {

// The invoice list and dispatch.
void addInvoiceWindows(SalesWindowOpeners &openers);

} // namespace quendra
