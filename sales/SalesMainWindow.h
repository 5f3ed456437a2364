#pragma once

#include "SalesWindowOpeners.h"
#include "session/ShiftReminder.h"
#include "station/OrderStation.h"

#include <QHash>
#include <memory>

class QToolBar;

namespace quendra {

// VENTAS' main window: the sales menus with their group limits and the two
// sales rights, the cash-count guard, logout after inactivity, the shift-end
// reminder, and the parameters and shift state re-read every minute.
class SalesMainWindow : public OrderStation
{
    Q_OBJECT
public:
    explicit SalesMainWindow(QWidget *parent = nullptr);
    ~SalesMainWindow() override;

    // The back-office windows, by the menu entry that opens them; entries
    // without one only show their group warning.
    void setWindowOpeners(SalesWindowOpeners openers) { m_openers = std::move(openers); }
    void setPartyForms(PartyForms forms) { m_partyForms = std::move(forms); }
    // "Añadir Clientes" of an invoice screen; the customer saved lands on it.
    void addCustomerFor(InvoiceScreen *screen, int origin, const QString &phone) override;
    void addCompanyFor(InvoiceScreen *screen, int origin) override;

    QAction *entry(const QString &name) const override { return m_entries.value(name); }
    QToolBar *shortcutBar() const { return m_shortcutBar; }
    const ShiftReminder &shiftReminder() const { return m_reminder; }
    QTimer *reminderTimer() const { return m_reminderTimer; }

    void estmenu(bool value, int count) override;
    using MainWindowBase::estmenu;

    // Seconds since the last mouse movement, touch or key over this window.
    int TCON2 = 0;

public slots:
    void openTableScreen();
    void newDeliveryOrder();
    // A stored invoice on the delivery screen ("Facturas - Edicion"), and an
    // order in process on its own screen. `returnTo` (the list that asked) is
    // disabled while the screen is open and enabled again when it closes.
    void openInvoiceForEdit(qint64 invoiceId, QWidget *returnTo);
    void openOrderInProcess(qint64 invoiceId, QWidget *returnTo);
    // A new cash count of the workstation's shift: the guard, then the checks
    // of what is still open, then its row. Its id, or 0 when refused (told).
    qint64 startCashCount();
    void openShiftChange();
    // A shift change was made: the shift-end reminder starts over for the new
    // shift, read again at once.
    void shiftChanged();
    void secondTick();
    void rereadSettings();
    void remindShiftEnd();

protected:
    void buildProgramMenus() override;
    void onSessionStarted() override;
    void beforeChildWindowsClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addEntry(const struct SalesMenuEntry &item);
    void buildShortcutBar();
    void guardOnly(int groupLimit);
    bool refusedByCashCount(const ShiftContext &shift);
    ShiftClock shiftClock() const;
    void askShiftChange(ShiftReminder::Prompt prompt);
    void openDeliveryScreen(int mode, qint64 invoiceId, QWidget *returnTo, QAction *tiedEntry);

    SalesWindowOpeners m_openers;
    PartyForms m_partyForms;
    QHash<QString, QAction *> m_entries;
    QHash<QString, QMenu *> m_menus;
    QToolBar *m_shortcutBar = nullptr;
    QTimer *m_minuteTimer = nullptr;
    QTimer *m_reminderTimer = nullptr;
    ShiftReminder m_reminder;
    bool m_menusBuilt = false;

    // Re-read every minute.
    int m_idleMinutes = 30; // TCS_PMT
    ShiftContext m_shift;
    QString m_shiftName;
    QTime m_shiftStart;
    QTime m_shiftEnd;
};

} // namespace quendra
