#pragma once

#include "AccountOpener.h"
#include "TableStore.h"

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace quendra {

class FloorPlan;
class OrderStation;

// "Generacion - Opciones": the floor plan of a zone with its twenty tables and
// the ten accounts of the chosen table. Opening an account claims it for this
// station; the states shown are re-read every 30 seconds.
class TableScreen : public QWidget
{
    Q_OBJECT
public:
    // Colours of the buttons: free, pending, open at a station.
    static const QColor Available;
    static const QColor InProcess;
    static const QColor Open;

    // The screen itself, or a picker of one account: a pending one (moving
    // from it, changing its waiter) or a destination (free or open).
    enum class Mode { Orders, PickPending, PickDestination };

    explicit TableScreen(OrderStation *main, Mode mode = Mode::Orders);
    Mode mode() const { return m_mode; }
    QString tableCaption() const { return m_tableCaption; }

    int zone() const { return m_zone; }
    int selectedTable() const { return m_table; } // MESA_NO: -1 = none
    QPushButton *tableButton(int index) const { return m_tableButtons.value(index - 1); }
    QPushButton *accountButton(int account) const { return m_accountButtons.value(account); }
    QTimer *refreshTimer() const { return m_timer; }

    // Opens a local account; the table screen hands it on through this call
    // (the invoice screen), and stays disabled until it closes.
    // A null screen hands the account back as it was found.
    using AccountOpener = AccountScreenOpener;
    void setAccountOpener(AccountOpener opener) { m_opener = std::move(opener); }

    // The table screen's start: false (and a message) when there are no tables.
    bool start();

public slots:
    void selectZone(int zone);
    void selectTable(int index);
    void openAccount(int account);
    void refresh();
    void releaseTable();
    // "&Orden Mesa Completa": the kitchen tickets of every account of the table.
    void sendTableOrder();
    void changeWaiter();
    void moveAccount();

signals:
    // A picker's choice: the account and its caption ("table - account").
    void accountPicked(const AccountKey &key, const QString &caption);

private:
    QPushButton *addButton(const QString &name, const QString &text);
    void showTables();
    // The table of button `index` as chosen, on the tables just shown.
    void markSelected(int index);
    void showAccounts();
    static void paint(QPushButton *button, const QColor &colour);

    bool enabledInMode(const QString &state) const;
    void openDialog(QWidget *dialog);

    OrderStation *m_main;
    Mode m_mode;
    FloorPlan *m_plan;
    QGroupBox *m_accountsBox;
    QList<QPushButton *> m_zoneButtons;
    QList<QPushButton *> m_tableButtons;
    QList<int> m_tableIds; // ID_MSS on each button of the zone shown, 0 on an empty one
    QList<QPushButton *> m_accountButtons;
    QPushButton *m_release;
    QPushButton *m_moveAccount;
    QPushButton *m_changeWaiter;
    QTimer *m_timer;
    AccountOpener m_opener;
    int m_zone = 1;
    int m_table = -1;
    QString m_tableCaption;   // MESA_CAPTION
    QString m_accountCaption; // CUENTA_CAPTION
};

} // namespace quendra
