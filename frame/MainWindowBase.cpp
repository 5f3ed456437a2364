#include "MainWindowBase.h"

#include "AppStyle.h"
#include "Clock.h"
#include "Connection.h"
#include "DbError.h"
#include "GridFit.h"
#include "Helpers.h"
#include "LabelBuddies.h"
#include "LaunchToken.h"
#include "LoginWindow.h"
#include "MenuEntryTie.h"
#include "Messages.h"
#include "ProgressWindow.h"
#include "StartupSequence.h"
#include "SubWindowCloser.h"
#include "UserLog.h"
#include "WorkingSession.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <utility>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
constexpr const char *kKeepOpenOnLogout = "quendraKeepOpenOnLogout";
constexpr const char *kKeptForUser = "quendraKeptForUser";
constexpr const char *kClosingForAnotherUser = "quendraClosingForAnotherUser";

// The window a held entry stands for: an MDI frame's contents, or itself.
QWidget *contentsOf(QWidget *w)
{
    const auto *sub = qobject_cast<QMdiSubWindow *>(w);
    return sub && sub->widget() ? sub->widget() : w;
}
} // namespace

MainWindowBase::MainWindowBase(const ProgramInfo &program, QWidget *parent)
    : QMainWindow(parent), m_program(program)
{
    setObjectName(program.windowName);
    setWindowTitle(program.windowCaption());
    Wdir = QCoreApplication::applicationDirPath();
    if (program.mdi) {
        m_mdi = new QMdiArea(this);
        m_mdi->setObjectName(u"mdiArea"_s);
        // A dialog over a maximised screen opens at its own size.
        m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        setCentralWidget(m_mdi);
    }
    menuBar()->setObjectName(program.menuName());

    statusBar()->setObjectName(program.statusBarName());
    statusBar()->setSizeGripEnabled(false);
    const QString initial[3] = {u"Usuario:"_s, u"Fecha:"_s, u"Hora:"_s};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(initial[i], statusBar());
        m_panels[i]->setObjectName(u"panel%1"_s.arg(i));
        statusBar()->addPermanentWidget(m_panels[i], i == 0 ? 1 : 0);
    }
    m_timer = new QTimer(this);
    m_timer->setObjectName(program.timerName());
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &MainWindowBase::sessionTick);

    m_terminate = [] { QCoreApplication::exit(0); };
}

MainWindowBase::~MainWindowBase() = default;

LoginWindow *MainWindowBase::loginWindow() const
{
    return m_login;
}

QString MainWindowBase::statusText(int panel) const
{
    return m_panels[panel]->text();
}

bool MainWindowBase::startUp(const QString &wdir, const QStringList &arguments)
{
    Wdir = wdir;
    buildMenusOnce();

    auto *progress = new ProgressWindow(m_program.gaugeMaximum);
    progress->show();
    try {
        m_context = StartupSequence::run(m_program, wdir, progress);
        SIS_BD1 = m_context.dataSourceName;
    } catch (const ConfigError &e) {
        progress->close();
        Messages::error(this, e.message());
        return false;
    } catch (const DbError &e) {
        progress->close();
        Messages::error(this, e.userText());
        return false;
    }
    progress->close();
    startUpWith(m_context);
    applyCommandLineLogin(arguments);
    return true;
}

void MainWindowBase::buildMenusOnce()
{
    if (m_menusBuilt)
        return;
    m_menusBuilt = true;
    buildProgramMenus();
    buildUserMenus();
    estmenu(false);
}

void MainWindowBase::startUpWith(const AppContext &context)
{
    m_context = context;
    Wdir = context.wdir;
    SIS_BD1 = context.dataSourceName;
    buildMenusOnce();
    EST_Inc = 1;
    m_timer->start();
    createLoginWindow(true);
}

void MainWindowBase::logIn(const UserRow &user)
{
    if (!m_login)
        return;
    m_login->acceptUser(user);
    sessionTick();
}

void MainWindowBase::buildUserMenus()
{
    QMenu *users = menuBar()->addMenu(u"&Usuarios"_s);
    users->menuAction()->setObjectName(u"Usuarios1"_s);
    QAction *close = users->addAction(u"&Cerrar Sesion"_s);
    close->setObjectName(u"CerrarSesion1"_s);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(close, &QAction::triggered, this, &MainWindowBase::endSession);
    QAction *change = users->addAction(u"C&ambiar de Usuario"_s);
    change->setObjectName(u"CambiardeUsuario1"_s);
    change->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(change, &QAction::triggered, this, &MainWindowBase::changeUser);
    QAction *exit = menuBar()->addAction(u"&Salir"_s);
    exit->setObjectName(u"Salir1"_s);
    connect(exit, &QAction::triggered, this, &MainWindowBase::exitProgram);
}

QList<QAction *> MainWindowBase::topLevelEntries() const
{
    return menuBar()->actions();
}

void MainWindowBase::estmenu(bool value, int count)
{
    m_menusEnabled = value;
    const QList<QAction *> entries = topLevelEntries();
    for (int i = 0; i <= count && i < entries.size(); ++i)
        entries.at(i)->setEnabled(value);
}

QPoint MainWindowBase::desktopLoginPosition(const QSize &loginSize) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return {desktop.x() + (desktop.width() - loginSize.width()) / 2,
            desktop.y() +
                std::max(0, (desktop.height() + logoHeight() - height() - loginSize.height()) / 2)};
}

QPoint MainWindowBase::firstLoginPosition(const QSize &loginSize) const
{
    return desktopLoginPosition(loginSize);
}

void MainWindowBase::createLoginWindow(bool firstLogin)
{
    m_login = new LoginWindow(m_context.db, m_program.failedLoginText(), this);
    connect(m_login, &LoginWindow::cancelledWithoutLogin, this, &MainWindowBase::terminateProgram);
    // Queued: the login's own handler ends first; a later tick finds the
    // session started and only keeps the status bar.
    connect(m_login, &LoginWindow::userAccepted, this, &MainWindowBase::sessionTick,
            Qt::QueuedConnection);
    const QSize size = m_login->size();
    m_login->move(firstLogin ? firstLoginPosition(size) : desktopLoginPosition(size));
    m_login->show();
    m_login->raise();
    m_login->activateWindow();
    m_login->txtUsuario()->setFocus();
}

void MainWindowBase::applyCommandLineLogin(const QStringList &arguments)
{
    // The hand-over token is taken out of the environment whatever happens, so
    // nothing this program starts can inherit it.
    const QString token = qEnvironmentVariable(LaunchToken::EnvironmentVariable);
    qunsetenv(LaunchToken::EnvironmentVariable);
    const QString first = arguments.value(1).trimmed();
    if (first.isEmpty())
        return;
    bool ok = false;
    const int mode = first.toInt(&ok);
    if (!ok) {
        Messages::error(this, u"'%1' no es un valor entero valido"_s.arg(first));
        return;
    }
    if (mode != 1)
        return;
    const int userId = arguments.value(2).trimmed().toInt(&ok);
    if (!ok)
        return;
    // Only a program started by the launcher carries a valid token for this user.
    try {
        const std::optional<UserRow> user = UserAccounts::byId(m_context.db, userId);
        if (!user || !user->enabled || !LaunchToken::redeem(m_context.db, token, userId))
            return;
        m_login->acceptUser(*user);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    sessionTick();
}

void MainWindowBase::sessionTick()
{
    if (EST_Inc != 1)
        return;
    const QDateTime now = Clock::now();
    m_panels[0]->setText(u"Usuario: "_s + USN_Act);
    m_panels[1]->setText(u"Fecha: "_s + fecha_corta(now.date()));
    // The 24-hour clock of the Spanish locale; stored times keep their own form.
    m_panels[2]->setText(u"Hora: "_s + now.time().toString(u"HH:mm:ss"_s));
    if (m_context.session)
        m_context.session->beat(); // once a minute: this program is alive
    // A station open all day keeps the planner's picture of the data current.
    if (!m_statisticsRefreshed.isValid())
        m_statisticsRefreshed = now;
    else if (std::abs(m_statisticsRefreshed.secsTo(now)) >= 3600) {
        m_statisticsRefreshed = now;
        refreshPlannerStatistics(m_context.db, false);
    }

    if (!m_login || m_login->EST_Ses != 0 || m_menusEnabled || m_startingSession)
        return;
    startSession();
}

void MainWindowBase::startSession()
{
    LoginWindow *login = m_login;
    // A session exists only once its log entry is stored; ticks that come while
    // a message of this start is open must not start it a second time.
    m_startingSession = true;
    try {
        registrar_bitacora(m_context.db, login->IDU_Act, m_program.loginText());
    } catch (const DbError &e) {
        login->withdrawLogin();
        m_startingSession = false;
        Messages::error(login, u"No se pudo iniciar la sesion porque no se pudo guardar su "
                               u"registro en la bitacora de usuarios.\n\n"_s +
                                   e.userText());
        return;
    }
    estmenu(true);
    EST_Ses = login->EST_Ses;
    USG_Act = login->USG_Act;
    USN_Act = login->USN_Act;
    IDU_Act = login->IDU_Act;
    m_panels[0]->setText(u"Usuario: "_s + USN_Act);
    releaseHeldWindows();
    m_login = nullptr;
    login->close();
    m_startingSession = false;
    onSessionStarted();
}

void MainWindowBase::changeUser()
{
    if (!sessionActive())
        return;
    logOut();
    createLoginWindow(false);
}

void MainWindowBase::logOut()
{
    estmenu(false);
    closeChildWindows();
    // Nothing of the ended session stays usable: rights checks refuse from here on.
    const int endingUser = IDU_Act;
    IDU_Act = 0;
    USG_Act = 0;
    try {
        registrar_bitacora(m_context.db, endingUser, m_program.logoutText());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

void MainWindowBase::keepOpenOnLogout(QWidget *window, int ownerUserId)
{
    window->setProperty(kKeepOpenOnLogout, true);
    window->setProperty(kKeptForUser, ownerUserId);
}

bool MainWindowBase::closingForAnotherUser(const QWidget *window)
{
    return window->property(kClosingForAnotherUser).toBool();
}

QList<QWidget *> MainWindowBase::childWindows() const
{
    QList<QWidget *> windows;
    // Newest first: an editor closes before the list it was opened over.
    if (m_mdi) {
        const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
        for (auto it = subs.crbegin(); it != subs.crend(); ++it)
            windows.append(*it);
    }
    // Windows of their own that belong to this frame; modal dialogs close with
    // the window that opened them.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || w == m_login || !w->isVisible() || w->isModal() ||
            (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            continue;
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            if (p == this) {
                windows.append(w);
                break;
            }
        }
    }
    return windows;
}

void MainWindowBase::closeChildWindows()
{
    beforeChildWindowsClose();
    const QList<QWidget *> windows = childWindows();
    QList<QPointer<QWidget>> pending;
    for (QWidget *w : windows) {
        w->setEnabled(false);
        pending.append(w);
    }
    for (const QPointer<QWidget> &w : std::as_const(pending)) {
        if (!w)
            continue; // closed with an earlier one
        const auto *sub = qobject_cast<QMdiSubWindow *>(w.data());
        const bool keep =
            w->property(kKeepOpenOnLogout).toBool() ||
            (sub && sub->widget() && sub->widget()->property(kKeepOpenOnLogout).toBool());
        // A window that refuses, or whose message is still open (it closes once
        // that message is answered), stays disabled meanwhile.
        if (keep || !w->close()) {
            if (w && !m_heldWindows.contains(w))
                m_heldWindows.append(w);
        }
    }
}

void MainWindowBase::releaseHeldWindows()
{
    const QList<QPointer<QWidget>> held = std::exchange(m_heldWindows, {});
    for (const QPointer<QWidget> &w : held) {
        if (!w)
            continue;
        // Work kept for the user who left is never handed to someone else:
        // the window ends its work itself, unasked, and closes.
        QWidget *contents = contentsOf(w);
        const int owner = contents->property(kKeptForUser).toInt();
        if (owner != 0 && owner != IDU_Act) {
            contents->setProperty(kClosingForAnotherUser, true);
            w->setEnabled(true);
            w->close();
            continue;
        }
        w->setEnabled(true);
    }
}

void MainWindowBase::endSession()
{
    close();
}

void MainWindowBase::exitProgram()
{
    close();
}

QMdiSubWindow *MainWindowBase::openTied(QAction *entry, QWidget *window)
{
    tieToMenuEntry(entry, window);
    attachLabelBuddies(window);
    if (!m_mdi) {
        fitColumnsToHeadings(window);
        window->show();
        return nullptr;
    }
    // The sub-window's border and title bar count against the frame too.
    const QSize decoration(8, 32);
    const QSize room = (m_mdi->viewport()->size() - decoration).expandedTo(QSize(320, 240));
    const QSize wanted = childWindowSize(window).boundedTo(room);
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    closeFrameWithContents(sub);
    sub->resize(wanted + decoration);
    window->show();
    sub->show();
    // Cascading can push a new window past the frame's edge: keep it whole on screen.
    const QRect area = m_mdi->viewport()->rect();
    QRect placed = sub->geometry();
    if (!area.contains(placed)) {
        placed.moveLeft(std::clamp(placed.left(), 0, std::max(0, area.width() - placed.width())));
        placed.moveTop(std::clamp(placed.top(), 0, std::max(0, area.height() - placed.height())));
        sub->move(placed.topLeft());
    }
    return sub;
}

QSize MainWindowBase::childWindowSize(QWidget *window) const
{
    window->ensurePolished();
    fitColumnsToHeadings(window);
    // What fits the touch font and the window's buttons, and every column of its
    // grids; the caller keeps it within the frame. A list or a form opens
    // roomy, a question of a few buttons at its own size.
    const bool roomy = window->findChild<QTableView *>() || window->findChild<QLineEdit *>();
    const QSize least = roomy ? QSize(760, 480) : QSize();
    const QSize wanted = window->size().expandedTo(window->minimumSizeHint()).expandedTo(least);
    return {std::max(wanted.width(), widthForGridColumns(window)), wanted.height()};
}

bool MainWindowBase::allowGroup(int maxGroup)
{
    if (sessionActive() && USG_Act <= maxGroup)
        return true;
    Messages::warning(this,
                      u"Usted no tiene los privilegios suficientes para relizar esta accion"_s);
    return false;
}

void MainWindowBase::terminateProgram()
{
    m_terminated = true;
    m_timer->stop();
    m_terminate();
}

void MainWindowBase::closeEvent(QCloseEvent *event)
{
    if (!m_closingLogged) {
        m_closingLogged = true;
        // Child windows first, so what they hold open is dropped.
        closeChildWindows();
        onClosing();
        refreshPlannerStatistics(m_context.db, false);
        if (sessionActive()) {
            try {
                registrar_bitacora(m_context.db, IDU_Act, m_program.logoutText());
            } catch (const DbError &e) {
                Messages::error(this, e.userText());
            }
        }
    }
    if (m_login)
        m_login->deleteLater();
    if (m_context.session)
        m_context.session->end();
    event->accept();
    terminateProgram();
}

void MainWindowBase::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutStatusPanels();
    // The frame's empty area carries the suite's name and mark.
    if (m_mdi && m_mdi->width() > 0 && m_mdi->height() > 0)
        m_mdi->setBackground(QBrush(AppStyle::banner(m_mdi->size())));
}

int MainWindowBase::logoHeight() const
{
    return m_mdi ? m_mdi->height() : 0;
}

void MainWindowBase::layoutStatusPanels()
{
    // Date and time keep room for their longest text at the touch font size.
    const QFontMetrics fm = m_panels[1]->fontMetrics();
    m_panels[1]->setMinimumWidth(fm.horizontalAdvance(u"Fecha: 00/00/0000"_s) + 24);
    m_panels[2]->setMinimumWidth(fm.horizontalAdvance(u"Hora: 00:00:00"_s) + 24);
    m_panels[0]->setMinimumWidth(std::max(0, statusBar()->width() - m_panels[1]->minimumWidth() -
                                                 m_panels[2]->minimumWidth() - 40));
}

} // namespace quendra
