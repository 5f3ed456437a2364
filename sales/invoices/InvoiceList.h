#pragma once

#include "InvoiceSearch.h"
#include "dispatch/DeliveryPersonKeypad.h"
#include "frame/widgets/MaintenanceList.h"

#include <QPointer>

class QPushButton;

namespace quendra {

class SalesMainWindow;

// "Mantenimiento - Facturas": every stored invoice, to reopen on the delivery
// screen, reprint, or give another delivery person; "Buscar" finds one by
// number or customer. The list is disabled while something opened from it
// works on its invoice, and re-reads itself when enabled again.
class InvoiceList : public MaintenanceList
{
    Q_OBJECT
public:
    explicit InvoiceList(SalesMainWindow &main, QWidget *parent = nullptr);
    ~InvoiceList() override;

    QPushButton *cmdEditar() const { return m_edit; }
    QPushButton *cmdImprimir() const { return m_print; }
    QPushButton *cmdCambiarDelivery() const { return m_changeDelivery; }
    DeliveryPersonKeypad *keypad() const { return m_keypad; }
    InvoiceSearch *invoiceSearch() const { return m_search; }

public slots:
    void editCurrent();
    void reprintCurrent();
    void changeDeliveryOfCurrent();
    void openInvoiceSearch();
    // The search's choice; refused while the list is disabled.
    void showInvoice(qint64 invoiceId);

protected:
    void changeEvent(QEvent *event) override;

private:
    // ID_FAC of the current row, or 0 after the given refusal.
    qint64 currentInvoice(const QString &refusal);

    SalesMainWindow &m_main;
    QPushButton *m_edit;
    QPushButton *m_print;
    QPushButton *m_changeDelivery;
    QPointer<DeliveryPersonKeypad> m_keypad;
    QPointer<InvoiceSearch> m_search;
};

} // namespace quendra
