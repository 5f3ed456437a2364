#pragma once

#include "frame/MainWindowBase.h"
#include "invoicing/ElectronicReceipts.h"
#include "printing/SalePrintouts.h"
#include "session/ShiftContext.h"

#include <functional>
#include <memory>

class QAction;

namespace quendra {

class InvoiceScreen;

// A main window where table accounts are taken: the cash point's (VENTAS) and
// the waiter's terminal (Salonex). The table and invoice screens ask it for
// the session, the printouts and the shift, and nothing else of either program.
class OrderStation : public MainWindowBase
{
    Q_OBJECT
public:
    using MainWindowBase::MainWindowBase;

    // The printouts of a sale, for the user logged in here.
    virtual printing::SalePrintouts printouts();
    // The shift sales are booked to here (DAT_LPM of the shift file).
    virtual ShiftContext workstationShift() const;
    // Signs and stores the documents of the closings that take an e-NCF, with
    // this installation's certificate (read on first use).
    invoicing::ElectronicReceipts *electronicReceipts();
    // A menu entry by name; programs without it answer null.
    virtual QAction *entry(const QString &name) const;
    // "Añadir Clientes" / "Añadir Compañias" of an invoice screen; the party
    // saved lands on it. Programs without the editors do nothing.
    virtual void addCustomerFor(InvoiceScreen *screen, int origin, const QString &phone);
    virtual void addCompanyFor(InvoiceScreen *screen, int origin);

    // Opens the catalog's editor for a new product (product-by-code dialog);
    // empty where the program does not offer it.
    std::function<void()> catalogProductEditor;

private:
    std::unique_ptr<invoicing::ElectronicReceipts> m_receipts;
};

} // namespace quendra
