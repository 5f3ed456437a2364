#include "OrderStation.h"

namespace quendra {

printing::SalePrintouts OrderStation::printouts()
{
    return printing::SalePrintouts(
        {.db = database(), .wdir = context().wdir, .parent = this, .userName = USN_Act});
}

ShiftContext OrderStation::workstationShift() const
{
    return ShiftContext::ofWorkstation(context().local);
}

QAction *OrderStation::entry(const QString &) const
{
    return nullptr;
}

void OrderStation::addCustomerFor(InvoiceScreen *, int, const QString &) {}

void OrderStation::addCompanyFor(InvoiceScreen *, int) {}

} // namespace quendra
