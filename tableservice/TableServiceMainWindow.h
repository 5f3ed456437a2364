#pragma once

#include "station/OrderStation.h"

#include <QHash>

class QToolBar;

namespace quendra {

class TableListScreen;

// "Ventas Mesas": the waiter's touch terminal. Four large shortcuts, the
// tables screen opened by itself after each login, a lock that hands the
// terminal to the next user (an open account is left pending first), the
// lock after TCS_PMT idle minutes, and the parameters re-read every minute.
class TableServiceMainWindow : public OrderStation
{
    Q_OBJECT
public:
    explicit TableServiceMainWindow(QWidget *parent = nullptr);
    ~TableServiceMainWindow() override;

    QAction *entry(const QString &name) const override { return m_entries.value(name); }
    QToolBar *shortcutBar() const { return m_shortcutBar; }
    QTimer *parameterTimer() const { return m_minuteTimer; }
    int idleMinutes() const { return m_idleMinutes; }
    // The tables screen while it is open.
    TableListScreen *tableScreen() const;

    void estmenu(bool value, int count) override;
    using MainWindowBase::estmenu;

    // Seconds since the last key anywhere or mouse movement over this frame.
    int TCON2 = 0;

public slots:
    // "&Local" (F9, the toolbar, and after each login).
    void openTableScreen();
    // "C&ambiar de Usuario" (Ctrl+U), the lock button and inactivity.
    void lockTerminal();
    // The on-screen keyboard of tableservice/keyboard_command.
    void startKeyboard();
    void secondTick();
    void rereadParameters();

protected:
    void buildProgramMenus() override;
    void onSessionStarted() override;
    void beforeChildWindowsClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildShortcutBar();
    QAction *addMenuEntry(QMenu *menu, const QString &name, const QString &text);
    void showLocalEntry();

    QHash<QString, QAction *> m_entries;
    QToolBar *m_shortcutBar = nullptr;
    QTimer *m_minuteTimer = nullptr;
    bool m_menusBuilt = false;
    bool m_invoicesLocally = false; // EVL_USR of the user logged in
    int m_idleMinutes = 30;         // TCS_PMT, re-read every minute
};

} // namespace quendra
