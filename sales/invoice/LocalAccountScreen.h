#pragma once

#include "InvoiceScreen.h"
#include "invoicing/AccountHeader.h"
#include "printing/SalePrintouts.h"
#include "tables/AccountStore.h"

class QPlainTextEdit;

namespace quendra {

// Where the cash point's account screen and the waiter's differ.
struct AccountScreenRules
{
    bool invoicing = true; // "&Facturar" (the waiter's shows it disabled)
    bool preBill = true;   // "&Imprimir" (hidden on the waiter's)
    bool renaming = true;  // the account's name may be typed
    // After a kitchen ticket the cash point still lets a group-5 user change
    // lines; the waiter's terminal asks for an unlock from anyone.
    bool ticketLocksEveryone = false;
    OrderScreen entryScreen = OrderScreen::Local;

    static AccountScreenRules cashPoint() { return {}; }
    static AccountScreenRules waiterTerminal()
    {
        return {.invoicing = false,
                .preBill = false,
                .renaming = false,
                .ticketLocksEveryone = true,
                .entryScreen = OrderScreen::TableService};
    }
};

// "Generar - Factura (Local)": a table account while it is taken. "&Aceptar"
// leaves it pending, "&Facturar" turns it into an invoice, "&Cancelar" (or
// closing) gives it up after asking.
class LocalAccountScreen : public InvoiceScreen
{
    Q_OBJECT
public:
    LocalAccountScreen(OrderStation *main, const AccountKey &key, const AccountRow &claimed,
                       const QString &caption,
                       const AccountScreenRules &rules = AccountScreenRules::cashPoint());

    // False when the account could not be read (the screen should not open).
    bool start();

    const invoicing::AccountHeader &account() const { return m_account; }
    invoicing::OrderHeader &order() override { return m_account; }
    invoicing::OrderLines::Owner lineOwner() const override
    {
        return {.workingId = m_account.workingId};
    }

public slots:
    void acceptChanges() override;
    void cancelAccount();
    // "&Facturar": the checks, then the closing in one transaction, then the receipt.
    void closeAsInvoice();
    // "&Imprimir": the pre-bill; the account's lines are locked from then on.
    void printBill();
    // "&Orden": the kitchen tickets of the lines not sent yet.
    void sendOrder();
    // "&Desbloquear": a supervisor's master key lifts the pre-bill and
    // kitchen-ticket locks.
    void unlockAccount();
    // Inactivity, a lock, a user change or the program closing: the account
    // stays pending, nothing is asked.
    void leaveAsPending();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool refuseWhileLocked(LineAction action) override;
    void fillEntryContext(OrderEntryContext &context) const override;
    bool partyLocked() const override { return m_account.billPrinted; }
    int partyOrigin() const override { return 1; }

private:
    bool savePending();
    bool mayInvoice() const;
    bool saveLocked(invoicing::AccountHeader::Lock lock);

    AccountScreenRules m_rules;
    AccountKey m_key;
    AccountRow m_claimed;
    invoicing::AccountHeader m_account;
    bool m_recordEdited = true;
    QLineEdit *m_name = nullptr;
    QPushButton *m_invoice = nullptr;
    QPushButton *m_bill = nullptr;
    bool m_billOffered = false;
};

} // namespace quendra
