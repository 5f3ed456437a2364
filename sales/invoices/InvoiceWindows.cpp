#include "InvoiceWindows.h"

namespace quendra {

void addInvoiceWindows(SalesWindowOpeners &openers)
{
    Q_UNUSED(openers)
}

} // namespace quendra
