#pragma once

#include "keypad/OrderEntryContext.h"

#include <QDialog>

class QTableWidget;

namespace quendra {

// "Clientes (Sub-Cliente) - Ultimo Pedido": the lines of the sub-customer's
// last invoice, read-only. "&Repetir Pedido" puts them on the order again.
class LastOrderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LastOrderDialog(const OrderEntryContext &context, QWidget *parent = nullptr);

    // Reads the last invoice's lines. False (message shown) when the
    // sub-customer has none.
    bool load();
    QTableWidget *grdProductos() const { return m_grid; }
    qint64 invoiceId() const { return m_invoice; }
    int linesAdded() const { return m_added; }

public slots:
    // "&Aceptar": reads the last invoice again.
    void refresh();
    void orderAgain();

private:
    OrderEntryContext m_context;
    QTableWidget *m_grid;
    qint64 m_invoice = 0;
    int m_added = 0;
};

} // namespace quendra
