#pragma once

#include "DeliveryPersonKeypad.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QTableView;

namespace quendra {

struct OrderInProcess;
class PagedQueryModel;
class SalesMainWindow;

// "Generar - Despachos": the delivery orders in process. One window serves
// the dispatch ("&Despachar", through the delivery-person keypad) and the
// reopening of an order on its screen ("&Actualizar"); both re-read the list
// with "&Refrescar", and whenever they are enabled again.
class OrdersInProcessWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Dispatch, Update };

    OrdersInProcessWindow(SalesMainWindow &main, Mode mode, QWidget *parent = nullptr);
    ~OrdersInProcessWindow() override;

    Mode mode() const { return m_mode; }
    QTableView *grid() const { return m_grid; }
    PagedQueryModel *model() const { return m_model; }
    QPushButton *actionButton() const { return m_action; }
    DeliveryPersonKeypad *keypad() const { return m_keypad; }
    // ID_FAC of the current row; 0 when there is none.
    qint64 currentId() const;
    bool moveToId(qint64 invoiceId);

public slots:
    void refresh();
    // "&Despachar": the keypad for the current order.
    void dispatchCurrent();
    // "&Actualizar": the current order on its screen.
    void updateCurrent();
    void placeControls();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool dispatchTo(const OrderInProcess &seen, int deliveryPerson);

    SalesMainWindow &m_main;
    Mode m_mode;
    QTableView *m_grid;
    PagedQueryModel *m_model;
    QPushButton *m_action;
    QPushButton *m_refresh;
    QPushButton *m_close;
    QPointer<DeliveryPersonKeypad> m_keypad;
    bool m_columnsShown = false;
};

} // namespace quendra
