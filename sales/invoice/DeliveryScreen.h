#pragma once

#include "InvoiceScreen.h"
#include "invoicing/InvoiceHeader.h"

#include <QPointer>

namespace quendra {

// The delivery screens: a new delivery order ("Generar - Factura (Delivery)"),
// a stored invoice opened again ("Facturas - Edicion") and an order in process
// ("Facturas - Delivery (En Proceso)"). "&Aceptar" stores the order with its
// receipt number and lines in one transaction, then prints.
class DeliveryScreen : public InvoiceScreen
{
    Q_OBJECT
public:
    enum class Mode { NewOrder, EditInvoice, InProcess };

    // `returnTo` (the list that opened an existing invoice) is disabled while
    // the screen lives.
    DeliveryScreen(OrderStation *main, Mode mode, QWidget *returnTo = nullptr);
    ~DeliveryScreen() override;

    // A new order, or the stored invoice `invoiceId`. False when it cannot open.
    bool start(qint64 invoiceId = 0);

    Mode mode() const { return m_mode; }
    const invoicing::InvoiceHeader &invoice() const { return m_order; }
    int workingId() const { return m_workingId; }
    invoicing::OrderHeader &order() override { return m_order; }
    invoicing::OrderLines::Owner lineOwner() const override { return {.workingId = m_workingId}; }

public slots:
    void acceptChanges() override;
    // cmdBuscarCLTClick: the customer whose phone is typed.
    void findCustomerByPhone();

protected:
    void closeEvent(QCloseEvent *event) override;
    int partyOrigin() const override { return m_mode == Mode::InProcess ? 3 : 2; }
    void fillEntryContext(OrderEntryContext &context) const override;

private:
    bool setUpNewOrder();
    void showComplaints();
    void printSaved(const QString &customerName);
    void dropWorkingLines();
    bool cancelNewOrder();

    Mode m_mode;
    QPointer<QWidget> m_returnTo;
    invoicing::InvoiceHeader m_order;
    int m_workingId = 0;
    qint64 m_previousNumber = 0; // NCCL_Ant
    Money m_previousTotal;       // TOT_Ant
    QPushButton *m_findCustomer = nullptr;
};

} // namespace quendra
