#pragma once

#include "keypad/OrderEntryContext.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quendra {

// "Productos": catalog products put on the order by their code, one after
// another, each at its catalog price (cents kept, in the order's currency)
// and routed to its kitchen zone.
class ProductByCodeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProductByCodeDialog(const OrderEntryContext &context, QWidget *parent = nullptr);

    QLineEdit *txtCodigo() const { return m_code; }
    QComboBox *cbxProducto() const { return m_products; }
    QLineEdit *txtCantidad() const { return m_quantity; }
    QLineEdit *txtPrecio() const { return m_price; }
    QLineEdit *txtValor() const { return m_value; }
    QLineEdit *txtComentario() const { return m_comment; }
    int productFound() const { return m_product; }

public slots:
    // cmdBuscarClick: the product of the code typed, its price and value.
    void search();
    void acceptLine();
    void productChosen(int index);

signals:
    void lineSaved(qint64 lineId);

private:
    void showValue();

    OrderEntryContext m_context;
    int m_product = 0;
    int m_kitchenZone = 0;
    QString m_name;
    Money m_unitPrice;
    QLineEdit *m_code;
    QComboBox *m_products;
    QLineEdit *m_quantity;
    QLineEdit *m_price;
    QLineEdit *m_value;
    QLineEdit *m_comment;
};

} // namespace quendra
