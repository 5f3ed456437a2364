#pragma once

#include "keypad/OrderEntryContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quendra {

// "Productos (Genericos) - Añadir": a line whose description, quantity and
// price are typed. Its price is taken as typed, in the order's currency (the
// portion share of it when "Porcion:" says SI); it goes to no kitchen zone.
class GenericProductDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GenericProductDialog(const OrderEntryContext &context, QWidget *parent = nullptr);

    QLineEdit *txtProducto() const { return m_name; }
    QLineEdit *txtCantidad() const { return m_quantity; }
    QLineEdit *txtPrecio() const { return m_price; }
    QLineEdit *txtComentario() const { return m_comment; }
    QLineEdit *txtComentario2() const { return m_standardName; }
    QPushButton *cmdPorcion() const { return m_portionButton; }
    QPushButton *cmdComentarios() const { return m_comments; }
    // The line stored by "&Aceptar"; 0 until then.
    qint64 savedLine() const { return m_saved; }

public slots:
    void acceptChanges();
    void togglePortion();
    void chooseStandardComment();

private:
    OrderEntryContext m_context;
    bool m_portion = false;
    int m_standardComment = 0;
    qint64 m_saved = 0;
    QLineEdit *m_name;
    QLineEdit *m_quantity;
    QLineEdit *m_price;
    QLineEdit *m_comment;
    QLineEdit *m_standardName;
    QPushButton *m_portionButton;
    QPushButton *m_comments;
};

} // namespace quendra
