#pragma once

#include "InvoiceScreen.h"
#include "invoicing/AccountHeader.h"
#include "printing/SalePrintouts.h"
#include "tables/AccountStore.h"

class QPlainTextEdit;

namespace quendra {

// "Generar - Factura (Local)": a table account while it is taken. "&Aceptar"
// leaves it pending, "&Facturar" turns it into an invoice, "&Cancelar" (or
// closing) gives it up after asking.
class LocalAccountScreen : public InvoiceScreen
{
    Q_OBJECT
public:
    LocalAccountScreen(SalesMainWindow *main, const AccountKey &key, const AccountRow &claimed,
                       const QString &caption);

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
    // Inactivity or a user change: the account stays pending, nothing is asked.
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
