/*
 * Gathers the back-office openers into one hash keyed by menu-entry name. Each add function fills
 * the same hash through a reference, and the result has the shape setWindowOpeners takes.
 */
#include "AllSalesWindows.h"

#include "cash/CashWindows.h"
#include "customers/MasterDataWindows.h"
#include "dayops/DayWindows.h"
#include "export/ExportWindows.h"
#include "invoices/InvoiceWindows.h"
#include "queries/QueryWindows.h"

namespace quendra {

SalesWindowOpeners allSalesWindows()
{
    SalesWindowOpeners openers;
    addMasterDataWindows(openers);
    addInvoiceWindows(openers);
    addCashWindows(openers);
    addDayWindows(openers);
    addExportWindows(openers);
    addQueryWindows(openers);
    return openers;
}

} // namespace quendra
