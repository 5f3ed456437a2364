#pragma once

#include "KitchenZoneMemory.h"
#include "OrderEntryContext.h"

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

namespace quendra {

// What an invoice screen opens to put lines on its order and to change it
// under a supervisor's authority: the product keypad and the line dialogs.
// One per screen (it remembers the kitchen zone between products). Each call
// runs its window modally over the screen, with the screen disabled, and
// returns when it has closed; a logout or inactivity that closes the screen
// ends it cleanly. What changed is reported by the signals; closed() comes
// last, once the screen is enabled again.
class OrderEntry : public QObject
{
    Q_OBJECT
public:
    explicit OrderEntry(QWidget *screen);

    // "Añadir": the classifications and the line editor, adding lines until closed.
    void addProducts(const OrderEntryContext &context);
    // "Modificar": the line editor on one stored working line (ID_DTA).
    void modifyLine(const OrderEntryContext &context, qint64 lineId);
    // "Añadir Generico": the product options, then the keypad or the generic
    // product dialog; after each generic line the options come back.
    void addGeneric(const OrderEntryContext &context);
    // "Modf. Descuento".
    void changeDiscount(const OrderEntryContext &context);
    // "&Desbloquear" and the lock questions (local screen). Tells "Esta Factura
    // no esta Bloqueada" when neither lock is set. True when unlocked.
    bool unlock(const OrderEntryContext &context);
    // "Añadir Sub-Clientes": a new sub-customer of context.customer.
    void addSubCustomer(const OrderEntryContext &context);
    // "Ultimo Pedido" (delivery screens): needs context.subCustomer.
    void showLastOrder(const OrderEntryContext &context);

    const KitchenZoneMemory &kitchenZones() const { return m_zones; }

signals:
    // Working lines were stored: re-read them and recompute the totals.
    void linesChanged();
    // A supervisor authorised this discount (DES_FAC); the screen applies it.
    void discountChosen(invoicing::Rate discountPercent);
    // The account's locks were lifted; its row now carries this change stamp.
    void unlocked(int newChangeStamp);
    // A sub-customer was added: apply the customer, then this sub-customer.
    void subCustomerAdded(int subCustomerId);
    // The window has closed and the screen is enabled again.
    void closed();

private:
    class ScreenHold;
    template <class Dialog> static Dialog *over(Dialog *dialog);
    // Runs the dialog modally; false when it was ended by a closing window.
    bool run(QDialog *dialog);
    bool runKeypad(const OrderEntryContext &context, qint64 lineId);

    QPointer<QWidget> m_screen;
    KitchenZoneMemory m_zones;
};

} // namespace quendra
