/*
 * Builds the sales program's main window on top of OrderStation. Each entry from salesMenuEntries
 * becomes an action kept by its objectName: three are wired to this class's own slots, and the
 * rest go to an injected opener or to a bare group check. An application-wide event filter resets
 * the idle counter TCON2. secondTick, driven by the session timer, advances that counter, logs out
 * through changeUser once it reaches the parameter minutes, and starts the shift-end prompts. A
 * minute timer re-reads TCS_PMT and the shift row. The table and delivery screens open only after
 * the cash-count guard lets them.
 */
#include "SalesMainWindow.h"

#include "SalesMenus.h"
#include "SalesProgram.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "invoice/DeliveryScreen.h"
#include "invoice/LocalAccountScreen.h"
#include "session/CashCountGuard.h"
#include "tables/TableScreen.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Shared by refusedByCashCount and startCashCount, so both refusals read the same.
const QString CashCountMade =
    u"No se puede Facturar si se ha hecho un\r\nCuadre de Efectivo en el Turno Actual."_s;

// Entries that estmenu switches with the top-level menus.
const QStringList SessionEntries = {u"Local1"_s, u"Delivery1"_s, u"Despachos1"_s,
                                    u"CuadredeEfectivo1"_s};

// Only mouse movement, mouse presses, touch starts, key presses and shortcuts count as activity.
// Any other event, such as a repaint or a timer, leaves the idle counter running.
bool isActivity(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace

// Menus are built first. The minute timer and the ten-minute reminder timer are only created here:
// onSessionStarted starts the first, and secondTick starts the second when a prompt is shown.
SalesMainWindow::SalesMainWindow(QWidget *parent) : OrderStation(salesProgram(), parent)
{
    buildProgramMenus();

    connect(sessionTimer(), &QTimer::timeout, this, &SalesMainWindow::secondTick);
    m_minuteTimer = new QTimer(this);
    m_minuteTimer->setObjectName(u"tmrVentas2"_s);
    m_minuteTimer->setInterval(60 * 1000);
    connect(m_minuteTimer, &QTimer::timeout, this, &SalesMainWindow::rereadSettings);
    m_reminderTimer = new QTimer(this);
    m_reminderTimer->setObjectName(u"tmrVentas3"_s);
    m_reminderTimer->setInterval(10 * 60 * 1000);
    connect(m_reminderTimer, &QTimer::timeout, this, &SalesMainWindow::remindShiftEnd);
    // Every event of the application passes through eventFilter. This pairs with the removal in
    // the destructor.
    qApp->installEventFilter(this);
}

SalesMainWindow::~SalesMainWindow()
{
    qApp->removeEventFilter(this);
}

// Walks the segments of menuPath and creates each submenu once, caching it under its cumulative
// path. For example, "&Generar/&Facturas" looks up "&Generar" and then "&Generar/&Facturas". The
// action is added to the last menu in the path.
QAction *SalesMainWindow::addEntry(const SalesMenuEntry &item)
{
    QMenu *menu = nullptr;
    QString path;
    for (const QString &caption : item.menuPath.split(u'/')) {
        QMenu *parentMenu = menu;
        path += (path.isEmpty() ? QString() : u"/"_s) + caption;
        menu = m_menus.value(path);
        if (!menu) {
            menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            // The submenu's action is named after its caption without '&' and spaces, plus "1" at
            // the top level or "0" when nested. So "&Generar" becomes "Generar1", and "&Facturas"
            // under it becomes "Facturas0".
            menu->menuAction()->setObjectName(QString(caption).remove(u'&').remove(u' ') +
                                              (parentMenu ? u"0"_s : u"1"_s));
            m_menus.insert(path, menu);
        }
    }
    QAction *action = menu->addAction(item.text);
    action->setObjectName(item.name);
    action->setShortcut(item.shortcut);
    action->setVisible(!item.hidden);
    // Shortcuts of hidden entries still reach the frame.
    addAction(action);
    // QHash::insert replaces, so a repeated name would leave only the last action reachable
    // through entry().
    m_entries.insert(item.name, action);
    return action;
}

// m_menusBuilt makes a second call add nothing. Entries without their own slot look up m_openers
// when triggered, not when built, so openers set later with setWindowOpeners still take effect.
void SalesMainWindow::buildProgramMenus()
{
    if (m_menusBuilt)
        return;
    m_menusBuilt = true;
    const QHash<QString, void (SalesMainWindow::*)()> handlers = {
        {u"Local1"_s, &SalesMainWindow::openTableScreen},
        {u"Delivery1"_s, &SalesMainWindow::newDeliveryOrder},
        {u"CambiodeTurno1"_s, &SalesMainWindow::openShiftChange},
    };
    for (const SalesMenuEntry &item : salesMenuEntries()) {
        QAction *action = addEntry(item);
        // QHash::value returns a null member pointer for names not in the table, which sends those
        // entries down the opener path.
        if (const auto handler = handlers.value(item.name)) {
            connect(action, &QAction::triggered, this, handler);
        } else {
            const QString name = item.name;
            const int limit = item.groupLimit;
            connect(action, &QAction::triggered, this, [this, name, limit, action] {
                if (const SalesWindowOpener open = m_openers.value(name))
                    open(*this, action);
                else
                    guardOnly(limit);
            });
        }
    }
}

// Four touch-sized buttons. Two mirror program entries and two mirror frame actions found by
// objectName. setDefaultAction makes each button follow its action's text and enabled state.
void SalesMainWindow::buildShortcutBar()
{
    m_shortcutBar = addToolBar(u"Accesos Directos"_s);
    m_shortcutBar->setObjectName(u"tlbAccesosDirectos"_s);
    m_shortcutBar->setMovable(false);
    m_shortcutBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QList<QPair<QString, QAction *>> buttons = {
        {u"cmdFacLocal"_s, entry(u"Local1"_s)},
        {u"cmdFacDelivery"_s, entry(u"Delivery1"_s)},
        {u"cmdCambioU"_s, findChild<QAction *>(u"CambiardeUsuario1"_s)},
        {u"cmdSalir"_s, findChild<QAction *>(u"Salir1"_s)},
    };
    for (const auto &[name, action] : buttons) {
        auto *button = new QToolButton(m_shortcutBar);
        button->setObjectName(name);
        button->setDefaultAction(action);
        button->setMinimumSize(120, 48); // a finger's width
        m_shortcutBar->addWidget(button);
    }
    // The tooltips are set on the actions themselves, so the buttons that use them as default
    // actions show them too.
    entry(u"Local1"_s)->setToolTip(u"Generar - Facturas (Local)"_s);
    entry(u"Delivery1"_s)->setToolTip(u"Generar - Facturas (Delivery)"_s);
}

// The bar is built on the first call. The base runs first, and the session entries and the
// change-user action are set afterwards, so `value` is what stays on them.
void SalesMainWindow::estmenu(bool value, int count)
{
    // The frame's own entries exist from the first call on; two of the
    // shortcut buttons stand for them.
    if (!m_shortcutBar)
        buildShortcutBar();
    MainWindowBase::estmenu(value, count);
    for (const QString &name : SessionEntries) {
        if (QAction *action = entry(name))
            action->setEnabled(value);
    }
    if (auto *change = findChild<QAction *>(u"CambiardeUsuario1"_s))
        change->setEnabled(value);
}

// The idle count restarts, and the settings are read before the minute timer begins. Local and
// Delivery follow the user's EVL_USR and EVD_USR flags; when no user row is found, both are
// disabled.
void SalesMainWindow::onSessionStarted()
{
    TCON2 = 0;
    rereadSettings();
    m_minuteTimer->start();
    const auto user =
        firstRow(database(), u"SELECT EVL_USR, EVD_USR FROM DAT_USR WHERE ID_USR = ?"_s, {IDU_Act});
    entry(u"Local1"_s)->setEnabled(user && user->value(0).toBool());
    entry(u"Delivery1"_s)->setEnabled(user && user->value(1).toBool());
}

void SalesMainWindow::beforeChildWindowsClose()
{
    // An account being taken is left pending, never open at a station nobody
    // is logged in at.
    for (LocalAccountScreen *account : findChildren<LocalAccountScreen *>())
        account->leaveAsPending();
}

// Resets the idle count only for widgets whose window is this frame or a window parented directly
// to it. The event always goes on to the base and is never consumed here.
bool SalesMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (isActivity(event->type()) && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget->window() == this || widget->window()->parentWidget() == this)
            TCON2 = 0;
    }
    return MainWindowBase::eventFilter(watched, event);
}

// A limit of 0 admits every group, so no check runs.
void SalesMainWindow::guardOnly(int groupLimit)
{
    if (groupLimit > 0)
        allowGroup(groupLimit);
}

// A DbError from countExists is not caught here; both callers catch it and show its text.
bool SalesMainWindow::refusedByCashCount(const ShiftContext &shift)
{
    if (!CashCountGuard::countExists(database(), shift))
        return false;
    Messages::error(this, CashCountMade);
    return true;
}

// Uses the shift for table sales. The account opener it installs deletes a LocalAccountScreen
// whose start fails and hands nullptr back to the table screen; otherwise it shows the account
// maximized.
void SalesMainWindow::openTableScreen()
{
    if (!sessionActive())
        return;
    try {
        const ShiftContext shift = ShiftContext::forTableSales(context().local, database());
        if (refusedByCashCount(shift))
            return;
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    auto *screen = new TableScreen(this);
    screen->setAccountOpener(
        [this](const AccountKey &key, const AccountRow &claimed, const QString &caption) {
            auto *account = new LocalAccountScreen(this, key, claimed, caption);
            if (!account->start()) {
                delete account;
                return static_cast<QWidget *>(nullptr);
            }
            if (QMdiSubWindow *sub = openTied(nullptr, account))
                sub->showMaximized();
            return static_cast<QWidget *>(account);
        });
    // The cashier's main working screen takes the whole frame.
    if (QMdiSubWindow *sub = openTied(entry(u"Local1"_s), screen))
        sub->showMaximized();
    // start runs only after the sub-window is open and tied to Local1. A false result closes it
    // again.
    if (!screen->start())
        screen->close();
}

// Same guard as the table screen, but on the workstation's shift.
void SalesMainWindow::newDeliveryOrder()
{
    if (!sessionActive())
        return;
    try {
        if (refusedByCashCount(ShiftContext::ofWorkstation(context().local)))
            return;
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    openDeliveryScreen(int(DeliveryScreen::Mode::NewOrder), 0, nullptr, entry(u"Delivery1"_s));
}

// mode travels as an int and is cast back to DeliveryScreen::Mode. Keeping a new order open on
// logout is registered before start. A failed start deletes the screen before it is ever shown or
// tied.
void SalesMainWindow::openDeliveryScreen(int mode, qint64 invoiceId, QWidget *returnTo,
                                         QAction *tiedEntry)
{
    auto *screen = new DeliveryScreen(this, DeliveryScreen::Mode(mode), returnTo);
    // A new order being taken is kept (disabled) across a logout for the user
    // taking it; an edit of a stored invoice is dropped with the session.
    if (DeliveryScreen::Mode(mode) == DeliveryScreen::Mode::NewOrder)
        keepOpenOnLogout(screen, IDU_Act);
    if (!screen->start(invoiceId)) {
        delete screen;
        return;
    }
    // While an order is being taken, the invoice list stays closed.
    if (QAction *invoices = entry(u"Facturas2"_s)) {
        // Back as it was: the list itself may be the one that keeps it off.
        const bool wasEnabled = invoices->isEnabled();
        invoices->setEnabled(false);
        // With `invoices` as the context, the restore is dropped if the action goes away first. If
        // the list was already disabled, it stays disabled after the screen closes.
        connect(screen, &QObject::destroyed, invoices,
                [invoices, wasEnabled] { invoices->setEnabled(wasEnabled); });
    }
    if (QMdiSubWindow *sub = openTied(tiedEntry, screen))
        sub->showMaximized();
}

// Does nothing when no company form was set. The QPointer turns the save callback into a no-op if
// the invoice screen closed before the editor saved.
void SalesMainWindow::addCompanyFor(InvoiceScreen *screen, int origin)
{
    if (!m_partyForms.addCompany)
        return;
    QPointer<InvoiceScreen> target(screen);
    m_partyForms.addCompany(*this, screen, origin, [target](int company) {
        if (target)
            target->companySaved(company);
    });
}

// Same guard as addCompanyFor, with the phone handed to the customer editor.
void SalesMainWindow::addCustomerFor(InvoiceScreen *screen, int origin, const QString &phone)
{
    if (!m_partyForms.addCustomer)
        return;
    QPointer<InvoiceScreen> target(screen);
    m_partyForms.addCustomer(*this, screen, origin, phone, [target](int customer) {
        if (target)
            target->customerSaved(customer);
    });
}

// No entry is tied, so no menu entry is disabled while the edit is open.
void SalesMainWindow::openInvoiceForEdit(qint64 invoiceId, QWidget *returnTo)
{
    if (sessionActive())
        openDeliveryScreen(int(DeliveryScreen::Mode::EditInvoice), invoiceId, returnTo, nullptr);
}

void SalesMainWindow::openOrderInProcess(qint64 invoiceId, QWidget *returnTo)
{
    if (sessionActive())
        openDeliveryScreen(int(DeliveryScreen::Mode::InProcess), invoiceId, returnTo, nullptr);
}

// Needs group 5. Each refusal kind gets its own message, and the id from startCount is returned as
// given. A DbError is shown and gives 0.
qint64 SalesMainWindow::startCashCount()
{
    if (!sessionActive() || !allowGroup(5))
        return 0;
    try {
        CashCountGuard::Refusal refusal = CashCountGuard::Refusal::None;
        const qint64 count = CashCountGuard::startCount(
            database(), ShiftContext::ofWorkstation(context().local), IDU_Act, &refusal);
        switch (refusal) {
        case CashCountGuard::Refusal::CountMade:
            Messages::error(this, CashCountMade);
            break;
        case CashCountGuard::Refusal::DeliveriesPending:
            Messages::warning(
                this, u"No se puede Relizar un Cuadre de Efectivo con despaches pendientes."_s);
            break;
        case CashCountGuard::Refusal::AccountsOpen:
            Messages::warning(
                this, u"No se puede Relizar un Cuadre de Efectivo con Cuentas Locales Abiertas."_s);
            break;
        case CashCountGuard::Refusal::None:
            break;
        }
        return count;
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    return 0;
}

// The reminder timer stops before the window opens, so no ten-minute prompt comes while the change
// is in hand. With no opener registered, nothing opens.
void SalesMainWindow::openShiftChange()
{
    if (!sessionActive() || !allowGroup(5))
        return;
    m_reminderTimer->stop();
    if (const SalesWindowOpener open = m_openers.value(u"CambiodeTurno1"_s))
        open(*this, entry(u"CambiodeTurno1"_s));
}

// Re-reads at once rather than waiting up to a minute for the minute timer.
void SalesMainWindow::shiftChanged()
{
    m_reminderTimer->stop();
    m_reminder.acceptedFirst();
    TCON2 = 0;
    rereadSettings();
}

// An empty DAT_PMT keeps the previous idle minutes (30 at start). A missing shift row keeps the
// previous name and times while m_shift is still replaced. On a DbError, whatever was assigned
// before the failure stays.
void SalesMainWindow::rereadSettings()
{
    try {
        const auto pmt = firstRow(database(), u"SELECT TCS_PMT FROM DAT_PMT"_s);
        m_idleMinutes = pmt ? pmt->value(0).toInt() : m_idleMinutes;
        m_shift = ShiftContext::ofWorkstation(context().local);
        const auto shift = firstRow(
            database(), u"SELECT NOM_TRN, INI_TRN, FIN_TRN FROM DAT_TRN WHERE ID_TRN = ?"_s,
            {m_shift.shift});
        if (shift) {
            m_shiftName = shift->value(0).toString();
            m_shiftStart = shift->value(1).toTime();
            m_shiftEnd = shift->value(2).toTime();
        }
    } catch (const DbError &) {
        // The next minute tries again; the values read last stay in force.
    }
}

ShiftClock SalesMainWindow::shiftClock() const
{
    return ShiftClock(m_shift.date, m_shiftStart, m_shiftEnd);
}

// Runs only while EST_Inc is 1 and a session is active. TCON2 counts seconds: with TCS_PMT 30,
// logout comes at tick 1800, and a value of 0 logs out on the first tick. An invalid shift date or
// time skips the reminder.
void SalesMainWindow::secondTick()
{
    if (EST_Inc != 1 || !sessionActive())
        return;
    TCON2 += 1;
    if (TCON2 >= m_idleMinutes * 60) {
        TCON2 = 0;
        changeUser();
        return;
    }
    if (!m_shift.date.isValid() || !m_shiftStart.isValid() || !m_shiftEnd.isValid())
        return;
    const QAction *shiftChange = entry(u"CambiodeTurno1"_s);
    const auto prompt = m_reminder.everySecond(shiftClock(), Clock::now(),
                                               shiftChange->isEnabled() && menusEnabled());
    if (prompt == ShiftReminder::Prompt::None)
        return;
    // The ten-minute timer starts before the question. If the user says no, follow-ups come
    // through remindShiftEnd; a yes stops the timer again.
    m_reminderTimer->start();
    if (Messages::confirm(this, m_reminder.text(prompt, m_shiftName))) {
        m_reminderTimer->stop();
        m_reminder.acceptedFirst();
        openShiftChange();
    }
}

// Re-reads first, so the prompt uses the current shift times and name.
void SalesMainWindow::remindShiftEnd()
{
    rereadSettings();
    const QAction *shiftChange = entry(u"CambiodeTurno1"_s);
    const auto prompt = m_reminder.everyTenMinutes(shiftClock(), Clock::now(),
                                                   shiftChange->isEnabled() && menusEnabled());
    if (prompt == ShiftReminder::Prompt::None)
        return;
    askShiftChange(prompt);
}

// A LongAgo prompt only informs; yes stays true, so the shift change opens anyway. Other prompts
// open it only on confirmation.
void SalesMainWindow::askShiftChange(ShiftReminder::Prompt prompt)
{
    const QString text = m_reminder.text(prompt, m_shiftName);
    bool yes = true;
    if (prompt == ShiftReminder::Prompt::LongAgo)
        Messages::information(this, text);
    else
        yes = Messages::confirm(this, text);
    if (!yes)
        return;
    m_reminderTimer->stop();
    m_reminder.acceptedFollowUp();
    openShiftChange();
}

} // namespace quendra
