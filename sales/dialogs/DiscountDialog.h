#pragma once

#include "keypad/OrderEntryContext.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace quendra {

// "Modificacion Descuento": a new discount percentage for the order, which
// only a supervisor's name and password let through. Closed any other way,
// the order keeps the discount it had.
class DiscountDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DiscountDialog(const OrderEntryContext &context, QWidget *parent = nullptr);

    QLineEdit *txtDescuento() const { return m_discount; }
    QLineEdit *txtUsuario() const { return m_user; }
    QLineEdit *txtContrasena() const { return m_password; }
    // Set once a supervisor authorised it (Gen_Des).
    std::optional<invoicing::Rate> authorisedDiscount() const { return m_authorised; }

public slots:
    void acceptChanges();

private:
    OrderEntryContext m_context;
    QLineEdit *m_discount;
    QLineEdit *m_user;
    QLineEdit *m_password;
    std::optional<invoicing::Rate> m_authorised;
};

} // namespace quendra
