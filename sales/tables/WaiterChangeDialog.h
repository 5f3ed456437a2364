/*
 * Declares the waiter-change window. The two getters expose the grid and the new-waiter field, and
 * the public slots let callers drive it without clicks.
 */
#pragma once

#include "AccountStore.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QTableWidget;

namespace quendra {

class OrderStation;

// "Cambio de Camarero en Mesas": a pending account handed to another waiter.
class WaiterChangeDialog : public QWidget
{
    Q_OBJECT
public:
    explicit WaiterChangeDialog(OrderStation *main);

    QTableWidget *waiterGrid() const { return m_waiters; }
    QLineEdit *newWaiterField() const { return m_newWaiter; }

public slots:
    void pickAccount();
    void setAccount(const AccountKey &key, const QString &caption);
    void takeWaiterFromGrid();
    void acceptChanges();

private:
    void loadWaiters();

    OrderStation *m_main;
    QTableWidget *m_waiters;
    QLineEdit *m_account;
    QLineEdit *m_currentWaiter;
    QLineEdit *m_newWaiter;
    // Empty until setAccount reads an existing account, and m_newWaiterId stays 0 until a grid row
    // is taken.
    std::optional<AccountKey> m_key;
    int m_newWaiterId = 0;
    QPointer<QWidget> m_picker;
};

} // namespace quendra
