/*
 * Runs the waiter's terminal frame: the F9 Local entry, the large shortcut bar, the tables screen
 * opened after each login, and the lock after inactivity. An application-wide event filter zeroes
 * TCON2 on keys, and on pointer activity over the frame outside child windows. Each session-timer
 * tick counts TCON2 up and locks once it reaches m_idleMinutes minutes, which a one-minute timer
 * re-reads from DAT_PMT. The Local entry is enabled only with an active session, the EVL_USR right
 * and no visible tables screen.
 */
#include "TableServiceMainWindow.h"

#include "TableListScreen.h"
#include "TableServiceProgram.h"
#include "catalog/CatalogList.h"
#include "frame/Db.h"
#include "frame/LoginWindow.h"
#include "frame/Messages.h"
#include "invoice/LocalAccountScreen.h"
#include "session/CashCountGuard.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Shortcut and ShortcutOverride count too, so keys taken by actions still reset the idle count.
bool isKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::Shortcut || type == QEvent::ShortcutOverride;
}

bool isPointer(QEvent::Type type)
{
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
           type == QEvent::TouchBegin;
}

// Walks up the parent chain; any ancestor that is an MDI subwindow puts the widget inside a child
// screen.
bool insideChildWindow(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow *>(w))
            return true;
    }
    return false;
}

} // namespace

TableServiceMainWindow::TableServiceMainWindow(QWidget *parent)
    : OrderStation(tableServiceProgram(), parent)
{
    setMinimumSize(500, 395);
    buildProgramMenus();
    // secondTick treats each timeout of the base's session timer as one second.
    connect(sessionTimer(), &QTimer::timeout, this, &TableServiceMainWindow::secondTick);
    m_minuteTimer = new QTimer(this);
    m_minuteTimer->setObjectName(u"tmrSalonex2"_s);
    // Started only in onSessionStarted.
    m_minuteTimer->setInterval(60 * 1000);
    connect(m_minuteTimer, &QTimer::timeout, this, &TableServiceMainWindow::rereadParameters);
    // Filtering the whole application catches keys in every window, dialogs included; the
    // destructor removes the filter again.
    qApp->installEventFilter(this);
    // "Este Producto NO existe desea Agregarlo?": a supervisor adds it under
    // its classification in the catalog.
    catalogProductEditor = [this] {
        if (sessionActive() && !findChild<CatalogList *>())
            openTied(nullptr, new CatalogList(this));
    };
}

TableServiceMainWindow::~TableServiceMainWindow()
{
    qApp->removeEventFilter(this);
}

QAction *TableServiceMainWindow::addMenuEntry(QMenu *menu, const QString &name, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    addAction(action);
    m_entries.insert(name, action);
    return action;
}

void TableServiceMainWindow::buildProgramMenus()
{
    // The flag keeps a repeated call from adding a second set of menus.
    if (m_menusBuilt)
        return;
    m_menusBuilt = true;
    QMenu *generate = menuBar()->addMenu(u"&Generar"_s);
    generate->menuAction()->setObjectName(u"Generar1"_s);
    QMenu *invoices = generate->addMenu(u"&Facturas"_s);
    invoices->menuAction()->setObjectName(u"Facturas1"_s);
    QAction *local = addMenuEntry(invoices, u"Local1"_s, u"&Local"_s);
    local->setShortcut(QKeySequence(Qt::Key_F9));
    local->setToolTip(u"Generar - Facturas (Local)"_s);
    connect(local, &QAction::triggered, this, &TableServiceMainWindow::openTableScreen);
    // Kept in the bar, hidden and empty, so the menu indexes stay those of
    // the other programs.
    const QList<QPair<QString, QString>> hidden = {
        {u"OperacionesdeTurno1"_s, u"&Operaciones de Turno"_s},
        {u"Mantenimiento1"_s, u"&Mantenimiento"_s},
        {u"Consultas1"_s, u"&Consultas"_s}};
    for (const auto &[name, text] : hidden) {
        QMenu *menu = menuBar()->addMenu(text);
        menu->menuAction()->setObjectName(name);
        menu->menuAction()->setVisible(false);
    }
}

void TableServiceMainWindow::buildShortcutBar()
{
    m_shortcutBar = addToolBar(u"Accesos Directos"_s);
    m_shortcutBar->setObjectName(u"ToolBar1"_s);
    m_shortcutBar->setMovable(false);
    m_shortcutBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *keyboard = new QAction(u"Teclado"_s, this);
    keyboard->setObjectName(u"actTecladoenPantalla"_s);
    keyboard->setToolTip(u"Teclado en Pantalla"_s);
    connect(keyboard, &QAction::triggered, this, &TableServiceMainWindow::startKeyboard);
    auto *lock = new QAction(u"Bloquear"_s, this);
    lock->setObjectName(u"actBloqueo"_s);
    lock->setToolTip(u"Bloquear la terminal"_s);
    connect(lock, &QAction::triggered, this, &TableServiceMainWindow::lockTerminal);
    m_entries.insert(lock->objectName(), lock);
    // Ctrl+U locks the terminal the same way as the button.
    if (QAction *change = findChild<QAction *>(u"CambiardeUsuario1"_s)) {
        disconnect(change, &QAction::triggered, nullptr, nullptr);
        connect(change, &QAction::triggered, this, &TableServiceMainWindow::lockTerminal);
    }
    QAction *exit = findChild<QAction *>(u"Salir1"_s);
    exit->setToolTip(u"Salir"_s);
    // entry(Local1) exists because buildProgramMenus ran in the constructor.
    const QList<QPair<QString, QAction *>> buttons = {{u"cmdFacLocal"_s, entry(u"Local1"_s)},
                                                      {u"cmdTecladoenPantalla"_s, keyboard},
                                                      {u"cmdBloqueo"_s, lock},
                                                      {u"cmdSalir"_s, exit}};
    // Each tool button wraps its action, so enabling or disabling the action also updates the
    // button.
    for (const auto &[name, action] : buttons) {
        auto *button = new QToolButton(m_shortcutBar);
        button->setObjectName(name);
        button->setDefaultAction(action);
        // As high as the cash point's, so both frames leave their screens the same room.
        button->setMinimumSize(120, 48);
        m_shortcutBar->addWidget(button);
    }
}

void TableServiceMainWindow::estmenu(bool value, int count)
{
    // The bar is built on the first estmenu call rather than in the constructor.
    if (!m_shortcutBar)
        buildShortcutBar();
    MainWindowBase::estmenu(value, count);
    if (QAction *lock = entry(u"actBloqueo"_s))
        lock->setEnabled(value);
    showLocalEntry();
    // The lock's own entry is the base's; a locked terminal offers only the login.
    if (auto *change = findChild<QAction *>(u"CambiardeUsuario1"_s))
        change->setEnabled(value);
}

void TableServiceMainWindow::onSessionStarted()
{
    TCON2 = 0;
    rereadParameters();
    m_minuteTimer->start();
    m_invoicesLocally = false;
    try {
        // The EVL_USR of the logged-in user decides m_invoicesLocally; a missing row or a read
        // error leaves it false.
        const auto user =
            firstRow(database(), u"SELECT EVL_USR FROM DAT_USR WHERE ID_USR = ?"_s, {IDU_Act});
        m_invoicesLocally = user && user->value(0).toBool();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    // The waiter lands on the tables whatever the right says; only the menu
    // and its button follow it.
    openTableScreen();
    showLocalEntry();
}

TableListScreen *TableServiceMainWindow::tableScreen() const
{
    // One closed a moment ago may still wait for its deletion.
    for (TableListScreen *screen : findChildren<TableListScreen *>()) {
        if (!screen->isHidden())
            return screen;
    }
    return nullptr;
}

void TableServiceMainWindow::showLocalEntry()
{
    // Called after login, on each estmenu and, queued, after the tables screen is destroyed.
    entry(u"Local1"_s)->setEnabled(sessionActive() && m_invoicesLocally && !tableScreen());
}

void TableServiceMainWindow::beforeChildWindowsClose()
{
    // Locking, logging out or closing the program never leaves an account
    // claimed by a terminal nobody works at.
    for (LocalAccountScreen *account : findChildren<LocalAccountScreen *>())
        account->leaveAsPending();
}

bool TableServiceMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        // Keys reset the count wherever they happen; mouse moves, presses and touches reset it
        // only on this frame's own window and outside any child screen.
        if (isKey(event->type()) ||
            (isPointer(event->type()) && widget->window() == this && !insideChildWindow(widget)))
            TCON2 = 0;
    }
    // Nothing is swallowed here; the base's filter decides the result.
    return OrderStation::eventFilter(watched, event);
}

void TableServiceMainWindow::openTableScreen()
{
    // Does nothing without a session or while a visible tables screen is open.
    if (!sessionActive() || tableScreen())
        return;
    try {
        const ShiftContext shift = ShiftContext::forTableSales(context().local, database());
        // A cash count already made for the table-sales shift blocks opening.
        if (CashCountGuard::countExists(database(), shift)) {
            Messages::error(this, u"No se puede Facturar si se ha hecho un\r\nCuadre de Efectivo "
                                  "en el Turno Actual."_s);
            return;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    auto *screen = new TableListScreen(this);
    // At most one; "&Local" comes back when it closes, if the user has the right.
    // The waiter's working screen takes the whole frame.
    if (QMdiSubWindow *sub = openTied(nullptr, screen))
        sub->showMaximized();
    entry(u"Local1"_s)->setEnabled(false);
    // Queued, so showLocalEntry runs after the deletion has finished and the dying screen is no
    // longer a child.
    connect(screen, &QObject::destroyed, this, &TableServiceMainWindow::showLocalEntry,
            Qt::QueuedConnection);
    // A failed start closes the screen; WA_DeleteOnClose deletes it, and the destroyed signal
    // re-evaluates Local.
    if (!screen->start())
        screen->close();
}

void TableServiceMainWindow::lockTerminal()
{
    // Reset first, so the next session's idle count starts from zero.
    TCON2 = 0;
    if (!sessionActive())
        return;
    changeUser();
    // The next waiter signs in with a personal key.
    if (LoginWindow *login = loginWindow()) {
        login->pctDatosdeUsuarios()->setCurrentIndex(1);
        login->txtClaveMestra()->setFocus();
    }
}

void TableServiceMainWindow::startKeyboard()
{
    const QString command = context().settings.keyboardCommand;
    // splitCommand honours quotes, so a program path with spaces can be quoted in the setting; an
    // empty setting yields no program and reports the error.
    QStringList arguments = QProcess::splitCommand(command);
    const QString program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (program.isEmpty() || !QProcess::startDetached(program, arguments)) {
        Messages::error(this, u"No se pudo iniciar el teclado en pantalla \"%1\".\nInstale el "
                              "programa o indique otro en tableservice/keyboard_command "
                              "(Datos/BD/SIS_BD.ini)."_s.arg(command));
    }
}

void TableServiceMainWindow::rereadParameters()
{
    try {
        // Only the first DAT_PMT row is read; no row keeps the current value.
        if (const auto pmt = firstRow(database(), u"SELECT TCS_PMT FROM DAT_PMT"_s))
            m_idleMinutes = pmt->value(0).toInt();
    } catch (const DbError &) {
        // The next minute tries again; the value read last stays in force.
    }
}

void TableServiceMainWindow::secondTick()
{
    // Counts only while EST_Inc is 1 and a session is active.
    if (EST_Inc != 1 || !sessionActive())
        return;
    TCON2 += 1;
    // With the default 30 minutes the lock comes at tick 1800; an m_idleMinutes of zero or less
    // locks on the first counted tick.
    if (TCON2 >= m_idleMinutes * 60)
        lockTerminal();
}

} // namespace quendra
