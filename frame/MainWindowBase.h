#pragma once

#include "AppContext.h"
#include "ProgramInfo.h"
#include "UserAccounts.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace quendra {

class LoginWindow;

// The frame every program's main window stands on: start-up, login, the
// session timer and status bar, the user menu, closing and the user log.
//
// Window classes throughout the suite are named for their role, but every
// window's objectName is its form name ("TfrmMen_Seg", "TfrmMan_USR2") and every
// control's objectName its control name ("txtUsuario", "cmdAceptar"), so tests,
// accessibility tools and a search for a form name land on the right window.
class MainWindowBase : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindowBase(const ProgramInfo &program, QWidget *parent = nullptr);
    ~MainWindowBase() override;

    // Session and start-up state, named as everywhere in the suite. USG_Act is 0
    // while nobody is logged in, and rights checks refuse then.
    int IDU_Act = 0;
    int EST_Ses = 1;
    int USG_Act = 0;
    QString USN_Act;
    int EST_Inc = 0;
    QString Wdir;
    QString SIS_BD1;

    const ProgramInfo &program() const { return m_program; }
    AppContext &context() { return m_context; }
    const AppContext &context() const { return m_context; }
    QSqlDatabase database() const { return m_context.db; }
    QMdiArea *mdiArea() const { return m_mdi; }
    LoginWindow *loginWindow() const;
    QTimer *sessionTimer() const { return m_timer; }
    // A login has completed and no user change is pending.
    bool sessionActive() const { return IDU_Act != 0; }
    QString statusText(int panel) const;

    // Builds the menus (the program's own first, then "&Usuarios" and "&Salir"),
    // then runs the start-up sequence for the given program folder and command
    // line. Returns false when start-up stopped at an error (already shown).
    bool startUp(const QString &wdir, const QStringList &arguments);
    // Start-up with an already opened context (the second half of startUp):
    // menus disabled, session timer running, login window waiting.
    void startUpWith(const AppContext &context);
    // Completes a login as if the user had typed their credentials.
    void logIn(const UserRow &user);

    // Enables or disables the top-level menu entries 0..count.
    virtual void estmenu(bool value, int count);
    void estmenu(bool value) { estmenu(value, m_program.menuCount); }
    // The state estmenu last set. A hidden entry always reads disabled, so the
    // frame keeps its own record rather than asking the first entry.
    bool menusEnabled() const { return m_menusEnabled; }

    // Shows a child window in the frame with its menu entry disabled while it lives.
    QMdiSubWindow *openTied(QAction *entry, QWidget *window);
    // Menu guard: true when a session is active and the user's group is at most
    // maxGroup, else the warning.
    bool allowGroup(int maxGroup);

    // Ends the session's windows: every child window (and whatever it has open)
    // closes; one that refuses, or was marked with keepOpenOnLogout, stays
    // disabled until the next login.
    void closeChildWindows();
    // Marks a child window that outlives a logout, disabled until the next
    // login. With an owner, only that user gets it back: when anyone else
    // logs in it is closed, and closingForAnotherUser() tells it so.
    static void keepOpenOnLogout(QWidget *window, int ownerUserId = 0);
    static bool closingForAnotherUser(const QWidget *window);

    // Ends the program; tests replace it to observe the end.
    void setTerminateHandler(std::function<void()> handler) { m_terminate = std::move(handler); }
    bool terminated() const { return m_terminated; }

public slots:
    void sessionTick();
    void changeUser();
    void endSession();
    void exitProgram();

protected:
    // The program's own top-level entries, added before "&Usuarios" and "&Salir".
    virtual void buildProgramMenus() {}
    virtual void onSessionStarted() {}
    // Runs before the session's windows close (logout, inactivity, closing the
    // program): a window whose work must be kept saves it here, unasked.
    virtual void beforeChildWindowsClose() {}
    // Runs before the logout entry when the main window closes.
    virtual void onClosing() {}
    // The login window's place; the launcher centres it on its logo.
    virtual QPoint firstLoginPosition(const QSize &loginSize) const;
    QPoint desktopLoginPosition(const QSize &loginSize) const;
    virtual int logoHeight() const;

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QList<QAction *> topLevelEntries() const;

private:
    void buildUserMenus();
    void buildMenusOnce();
    void createLoginWindow(bool firstLogin);
    void applyCommandLineLogin(const QStringList &arguments);
    void terminateProgram();
    void layoutStatusPanels();
    void startSession();
    void logOut();
    void releaseHeldWindows();
    QList<QWidget *> childWindows() const;
    QSize childWindowSize(QWidget *window) const;

    ProgramInfo m_program;
    AppContext m_context;
    QMdiArea *m_mdi = nullptr;
    QTimer *m_timer = nullptr;
    QLabel *m_panels[3] = {};
    QPointer<LoginWindow> m_login;
    bool m_terminated = false;
    bool m_closingLogged = false;
    bool m_menusBuilt = false;
    bool m_menusEnabled = false;
    bool m_startingSession = false;
    QDateTime m_statisticsRefreshed;
    // Child windows kept (disabled) across a logout.
    QList<QPointer<QWidget>> m_heldWindows;
    std::function<void()> m_terminate;
};

} // namespace quendra
