/*
 * Defaults of an order station: printouts built on each call for the logged-in user, an e-receipt
 * issuer made once and kept, and no menu entries or party editors.
 */
#include "OrderStation.h"

#include "ecf/ReceiptIssuer.h"

namespace quendra {

printing::SalePrintouts OrderStation::printouts()
{
    return printing::SalePrintouts(
        {.db = database(), .wdir = context().wdir, .parent = this, .userName = USN_Act});
}

invoicing::ElectronicReceipts *OrderStation::electronicReceipts()
{
    // A null result is tried again on the next call.
    if (!m_receipts)
        m_receipts = ecf::ReceiptIssuer::forInstallation(context().wdir);
    return m_receipts.get();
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
