#pragma once

#include "SalesWindowOpeners.h"

namespace quendra {

// Customers, sectors, companies and the site's master data.
void addMasterDataWindows(SalesWindowOpeners &openers);

// The customer and company windows as the invoice screens open them, in add
// mode, handing the saved id back (SalesMainWindow::setPartyForms).
PartyForms masterDataPartyForms();

} // namespace quendra
