/*
 * Exercises the waiter terminal's main window against a fixture database. It covers login, opening
 * and releasing table accounts, locking by shortcut, button or inactivity, throttling of failed
 * unlocks, and claims by other stations. It also covers clean-up of abandoned accounts, refused
 * stale saves, kitchen-locked lines, the on-screen keyboard command, the cash-count block and
 * adding a missing product. Terminal extends the main-window fixture with one table of ten free
 * accounts, a 30-minute inactivity time and a group-5 waiter. start() sets the waiter's EVL_USR
 * flag, starts the window and logs in, and it must run before tables() or account() are used.
 * Account states are read straight from DAT_FAC2: FC free, TB open on a screen, PR pending.
 */
#include "MainWindowFixture.h"
#include "WaiterTerminalSetup.h"

#include "TableListScreen.h"
#include "TableServiceMainWindow.h"
#include "catalog/CatalogList.h"
#include "dialogs/ProductByCodeDialog.h"
#include "frame/Db.h"
#include "frame/LoginThrottle.h"
#include "frame/LoginWindow.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"
#include "frame/WorkingRows.h"
#include "frame/WorkingSession.h"
#include "invoice/LocalAccountScreen.h"
#include "tables/AccountStore.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

// A fixed clock, so working dates and log times are the same on every run.
const QDateTime Now(QDate(2026, 3, 10), QTime(20, 0));
// The message is compared verbatim with the one shown when another station holds the account.
const QString OpenElsewhere = u"Dos Personas no Pueden Trabajar una misma cuanta a la ves."_s;

class Terminal : public MainWindowFixture<TableServiceMainWindow>
{
public:
    // When the fixture is unavailable, the constructor stops before touching the database; each
    // test checks REQUIRE_FIXTURE before going on.
    Terminal() : MainWindowFixture(Now)
    {
        if (!unavailable().isEmpty())
            return;
        Random::seed(5);
        WaiterTerminalSetup::addTable(db(), 1, u"MESA 1"_s);
        // Thirty minutes of inactivity keeps the idle lock from firing during a test unless a test
        // lowers it.
        run(db(), u"UPDATE DAT_PMT SET TCS_PMT = 30"_s);
        waiter = folder().addUser(u"MESERO"_s, u"Clave.Mesero1"_s, 5);
    }

    // EVL_USR is written before the window starts and logs the waiter in.
    void start(bool invoicesLocally = true)
    {
        run(db(), u"UPDATE DAT_USR SET EVL_USR = ? WHERE ID_USR = ?"_s,
            {invoicesLocally ? 1 : 0, waiter});
        m_main = std::make_unique<TableServiceMainWindow>();
        m_main->setTerminateHandler([] {});
        QVERIFY(m_main->startUp(folder().wdir(), {}));
        m_main->logIn(*UserAccounts::byId(db(), waiter));
        settle();
    }
    TableListScreen *tables() { return m_main->tableScreen(); }
    LocalAccountScreen *account() { return m_main->findChild<LocalAccountScreen *>(); }
    // Account numbers are 0-based, matching the ten accounts addTable creates for table 1.
    QString state(int account = 0) const
    {
        return scalar(db(), u"SELECT EST_FAC FROM DAT_FAC2 WHERE COD_MSS = 1 AND COD_CTA = ?"_s,
                      {account})
            .toString();
    }
    // Counts the waiter's user-log entries whose action text matches exactly.
    int logged(const QString &text) const
    {
        return scalar(db(), u"SELECT COUNT(*) FROM USR_BTR WHERE COD_USR = ? AND ACC_BTR = ?"_s,
                      {waiter, text})
            .toInt();
    }

    int waiter = 0;
};

} // namespace

class TestWaiterTerminal : public QObject
{
    Q_OBJECT
private slots:
    void loginOpensTheTables_data();
    void loginOpensTheTables();
    void accountScreenOfTheWaiter();
    void lockLeavesTheAccountPending_data();
    void lockLeavesTheAccountPending();
    void closingTheProgramLeavesTheAccountPending();
    void wrongUnlockKeyIsLoggedAndThrottled();
    void keysAnywhereKeepItAwake();
    void anotherStationClaimedTheAccount();
    void deadTerminalsAccountBecomesPending();
    void staleSaveIsRefused();
    void kitchenTicketLocksTheLines();
    void onScreenKeyboard_data();
    void onScreenKeyboard();
    void cashCountBlocksTheTables();
    void productNotInCatalog_data();
    void productNotInCatalog();
};

void TestWaiterTerminal::loginOpensTheTables_data()
{
    QTest::addColumn<bool>("invoicesLocally");
    QTest::newRow("EVL_USR 1") << true;
    QTest::newRow("EVL_USR 0") << false;
}

void TestWaiterTerminal::loginOpensTheTables()
{
    QFETCH(bool, invoicesLocally);
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start(invoicesLocally);
    TableListScreen *tables = t.tables();
    QVERIFY(tables);
    QCOMPARE(t.logged(u"Inicio de Sesion en, Ventas Mesas"_s), 1);
    QCOMPARE(tables->tablesGrid()->rowCount(), 1);
    // Column 1 of the tables grid shows the table's overall state.
    QCOMPARE(tables->tablesGrid()->item(0, 1)->text(), u"(Disponible)"_s);
    for (int n = 0; n < 10; ++n) {
        QCOMPARE(tables->accountLabel(n)->text(), u"(Disponible)"_s);
        // The & marks the button's mnemonic, so the buttons read Cuenta &0 to Cuenta &9.
        QCOMPARE(tables->accountButton(n)->text(), u"Cuenta &%1"_s.arg(n));
    }
    QAction *local = t.main().entry(u"Local1"_s);
    QVERIFY(!local->isEnabled()); // the screen is open
    tables->close();
    t.settle();
    // The right decides the menu entry and its button once the screen is gone.
    QCOMPARE(local->isEnabled(), invoicesLocally);
    QCOMPARE(t.main().findChild<QToolButton *>(u"cmdFacLocal"_s)->isEnabled(), invoicesLocally);
}

void TestWaiterTerminal::accountScreenOfTheWaiter()
{
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    TableListScreen *tables = t.tables();
    tables->openAccount(3);
    LocalAccountScreen *screen = t.account();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), u"Generar - Factura (Local) - MESA 1 - Cuenta 3"_s);
    // Opening an account marks it TB.
    QCOMPARE(t.state(3), u"TB"_s);
    // A fresh working id in -10 000 000 .. -1, the lines' key.
    const int working = screen->account().workingId;
    QVERIFY(working < 0 && working >= -10000000);
    QVERIFY(!tables->isEnabled());
    QCOMPARE(tables->accountLabel(3)->text(), u"(Abierta)"_s);
    QVERIFY(!tables->accountButton(3)->isEnabled());
    auto *invoice = screen->findChild<QPushButton *>(u"cmdFacturar"_s);
    // The invoice button is shown but disabled on the waiter's screen, and the print button is
    // hidden.
    QVERIFY(!invoice->isHidden() && !invoice->isEnabled());
    QVERIFY(screen->findChild<QPushButton *>(u"cmdImprimir"_s)->isHidden());
    QVERIFY(screen->field(u"txtnombre_cuenta"_s)->isReadOnly());

    // Accepting releases the account as pending: the screen is gone, the list is enabled again,
    // and the account and the table both show as in process or pending.
    screen->acceptChanges();
    t.settle();
    QVERIFY(!t.account());
    QCOMPARE(t.state(3), u"PR"_s);
    QVERIFY(tables->isEnabled());
    QCOMPARE(tables->accountLabel(3)->text(), u"(En Proceso)"_s);
    QVERIFY(tables->accountButton(3)->isEnabled());
    QCOMPARE(tables->tablesGrid()->item(0, 1)->text(), u"(Pendiente)"_s);

    // Reopened, it keeps its working id.
    tables->openAccount(3);
    QVERIFY(t.account());
    QCOMPARE(t.account()->account().workingId, working);
}

void TestWaiterTerminal::lockLeavesTheAccountPending_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+U") << u"CambiardeUsuario1"_s;
    QTest::newRow("lock button") << u"cmdBloqueo"_s;
    QTest::newRow("inactivity") << u"idle"_s;
}

void TestWaiterTerminal::lockLeavesTheAccountPending()
{
    QFETCH(QString, how);
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    t.tables()->openAccount(0);
    QVERIFY(t.account());
    if (how == u"idle"_s) {
        // Read at the next minute: zero minutes lock at the next second.
        run(t.db(), u"UPDATE DAT_PMT SET TCS_PMT = 0"_s);
        // The parameters are reread so the new value applies, and one tick is enough to lock.
        t.main().rereadParameters();
        t.main().secondTick();
    } else if (how == u"cmdBloqueo"_s) {
        t.main().findChild<QToolButton *>(how)->click();
    } else {
        t.main().findChild<QAction *>(how)->trigger();
    }
    t.settle();
    // Every way of locking leaves the account PR, closes both screens, disables the menus and logs
    // exactly one session end.
    QCOMPARE(t.state(0), u"PR"_s);
    QVERIFY(!t.account());
    QVERIFY(!t.tables());
    QVERIFY(!t.main().sessionActive());
    QVERIFY(!t.main().menusEnabled());
    QVERIFY(!t.main().entry(u"Local1"_s)->isEnabled());
    QCOMPARE(t.logged(u"Sesion Terminada en, Ventas Mesas"_s), 1);
    // The next user signs in with a personal key.
    LoginWindow *login = t.main().loginWindow();
    QVERIFY(login);
    QCOMPARE(login->pctDatosdeUsuarios()->currentIndex(), 1);
}

void TestWaiterTerminal::closingTheProgramLeavesTheAccountPending()
{
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    t.tables()->openAccount(2);
    QVERIFY(t.account());
    // Closing the program also releases the open account as pending rather than leaving it open.
    t.main().close();
    t.settle();
    QCOMPARE(t.state(2), u"PR"_s);
}

void TestWaiterTerminal::wrongUnlockKeyIsLoggedAndThrottled()
{
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    t.main().lockTerminal();
    LoginWindow *login = t.main().loginWindow();
    QVERIFY(login);
    const QString failed = u"Intento de Inicio de Sesion fallido en, Ventas Mesas"_s;
    const auto failures = [&] {
        return scalar(t.db(), u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ?"_s, {failed})
            .toInt();
    };
    const QString wrongKey = u"99999"_s;
    // Each of the first kFreeFailures wrong keys is checked and logged as a failed attempt.
    for (int i = 0; i < LoginThrottle::kFreeFailures; ++i) {
        login->txtClaveMestra()->setText(wrongKey);
        login->submitCredentials();
    }
    QCOMPARE(failures(), LoginThrottle::kFreeFailures);
    // The next try waits, and is not even checked meanwhile.
    t.messages().clear();
    login->txtClaveMestra()->setText(wrongKey);
    login->submitCredentials();
    // secondsToWait is asked about the same station, credential kind and key, so it reflects the
    // failures just logged.
    const int wait = LoginThrottle::secondsToWait(t.db(), LoginThrottle::thisStation(),
                                                  LoginThrottle::Credential::MasterKey, wrongKey);
    QVERIFY(wait > 0);
    // The only message is the wait notice, and the failure count did not grow, so the key was not
    // checked.
    QCOMPARE(t.messages().texts(), QStringList{LoginThrottle::waitMessage(wait)});
    QCOMPARE(failures(), LoginThrottle::kFreeFailures);
    QVERIFY(!t.main().sessionActive());
    QVERIFY(!t.main().menusEnabled());
}

void TestWaiterTerminal::keysAnywhereKeepItAwake()
{
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    t.tables()->openAccount(0);
    LocalAccountScreen *screen = t.account();
    const auto moveOver = [](QWidget *widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    };
    // TCON2 is set to 500 by hand. The checks read 0 as the input having been counted as activity.
    t.main().TCON2 = 500;
    // A key on the account screen counts; the pointer over it does not.
    moveOver(screen->linesGrid()->viewport());
    QCOMPARE(t.main().TCON2, 500);
    QTest::keyClick(screen->linesGrid(), Qt::Key_Down);
    QCOMPARE(t.main().TCON2, 0);
    t.main().TCON2 = 500;
    // The pointer over the shortcut bar does reset TCON2, unlike the pointer over the account
    // grid.
    moveOver(t.main().shortcutBar());
    QCOMPARE(t.main().TCON2, 0);
}

void TestWaiterTerminal::anotherStationClaimedTheAccount()
{
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    // The cash point claims account 4 after the waiter's screen showed it free.
    const auto cashPoint = AccountStore::claim(t.db(), {.table = 1, .account = 4},
                                               {.userId = 1,
                                                .userGroup = 1,
                                                .workingId = -55,
                                                .changeStamp = 77,
                                                .workingDate = QDate(2026, 3, 10),
                                                .shift = 1,
                                                .cashRegister = 1,
                                                .now = u"08:00:00 PM"_s});
    QCOMPARE(cashPoint.outcome, AccountStore::ClaimOutcome::Claimed);
    QCOMPARE(t.tables()->accountLabel(4)->text(), u"(Disponible)"_s);
    t.messages().clear();
    t.tables()->openAccount(4);
    QVERIFY(!t.account());
    // The open is refused with the shared message, and no account screen appears.
    QVERIFY(t.messages().saw(Kind::Error, OpenElsewhere));
    // Refreshed: it shows as open now, and the cash point still holds it.
    QCOMPARE(t.tables()->accountLabel(4)->text(), u"(Abierta)"_s);
    QCOMPARE(
        scalar(t.db(), u"SELECT ID_FAC FROM DAT_FAC2 WHERE COD_MSS = 1 AND COD_CTA = 4"_s).toInt(),
        -55);
}

void TestWaiterTerminal::deadTerminalsAccountBecomesPending()
{
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    t.tables()->openAccount(1);
    QVERIFY(t.account());
    const int working = t.account()->account().workingId;
    // A working line is added under the account's working id so that the clean-up can be seen to
    // keep it.
    run(t.db(),
        u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, "
        "CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, COD_USR1, COD_USR2, COD_EDM) "
        "VALUES (?, 1, 'MOFONGO', 1, 100, 100, ' ', 0, 0, 0, 1, 0, 1)"_s,
        {working});
    // A live terminal keeps its account through another station's clean-up.
    WorkingRows::removeAbandoned(t.db());
    QCOMPARE(t.state(1), u"TB"_s);
    // The terminal's session ends without the account being left (power cut).
    run(t.db(), u"UPDATE SIS_SES SET FIN_SES = 1 WHERE ID_SES = ?"_s,
        {t.main().context().session->id()});
    WorkingRows::removeAbandoned(t.db());
    QCOMPARE(t.state(1), u"PR"_s);
    // The account becomes pending, and its working line is kept for whoever reopens it.
    QCOMPARE(
        scalar(t.db(), u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {working}).toInt(),
        1);
}

void TestWaiterTerminal::staleSaveIsRefused()
{
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    t.tables()->openAccount(0);
    QVERIFY(t.account());
    // Released and reopened elsewhere meanwhile ("&Desbloqueo Mesa" at the cash point).
    run(t.db(), u"UPDATE DAT_FAC2 SET COD_EDM = COD_EDM + 1, NOM_TEMP = 'OTRA' "
                "WHERE COD_MSS = 1 AND COD_CTA = 0"_s);
    t.messages().clear();
    t.account()->acceptChanges();
    t.settle();
    QVERIFY(t.messages().saw(Kind::Error, u"Esta cuenta ya esta abierta, se procedera a cerrar"_s));
    QVERIFY(!t.account());
    // Nothing of the stale copy was written over the other station's save.
    QCOMPARE(t.state(0), u"TB"_s);
    // The other station's NOM_TEMP survives, so the refused save wrote nothing.
    QCOMPARE(scalar(t.db(), u"SELECT NOM_TEMP FROM DAT_FAC2 WHERE COD_MSS = 1 AND COD_CTA = 0"_s)
                 .toString(),
             u"OTRA"_s);
}

void TestWaiterTerminal::kitchenTicketLocksTheLines()
{
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    // A pending account whose lines went to the kitchen.
    run(t.db(), u"UPDATE DAT_FAC2 SET EST_FAC = 'PR', ID_FAC = -88, EDI2_FAC = 1, EST2_FAC = 1 "
                "WHERE COD_MSS = 1 AND COD_CTA = 0"_s);
    // EDI_FAC 1 marks the two-unit line as already sent to the kitchen.
    run(t.db(), u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, "
                "CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, COD_USR1, COD_USR2, COD_EDM) "
                "VALUES (-88, 1, 'MOFONGO', 2, 100, 200, ' ', 0, 0, 1, 1, 0, 1)"_s);
    t.tables()->openAccount(0);
    LocalAccountScreen *screen = t.account();
    QVERIFY(screen);
    QCOMPARE(screen->linesGrid()->rowCount(), 1);
    // Even a group-5 user is asked to unlock: the waiter's terminal has no exception.
    t.messages().answers = {false, false, false};
    t.messages().clear();
    screen->modifyLine();
    screen->removeUnit();
    screen->close();
    QCOMPARE(t.messages().texts(),
             (QStringList{u"No puede MODIFICAR los Productos.\r\nDesea Desbloquerla, para "
                          "MODIFICAR mas Productos?"_s,
                          u"No puede REMOVER Productos.\r\nDesea Desbloquerla, para REMOVER mas "
                          "Productos?"_s,
                          u"No puede Cancelar esta Factura.\r\nDesea Desbloquerla, para "
                          "Cancelarla?"_s}));
    // The quantity is still 2 and the screen is still open, because every unlock was declined.
    QCOMPARE(scalar(t.db(), u"SELECT CTD_FAC FROM FAC_DTA12 WHERE COD_FAC = -88"_s).toInt(), 2);
    QCOMPARE(t.account(), screen);
}

void TestWaiterTerminal::onScreenKeyboard_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("refused");
    // A program that cannot be started is reported by an error that names the whole command. The
    // POSIX true utility starts and exits at once, so nothing is reported.
    QTest::newRow("missing program") << QByteArray("/nonexistent/teclado --modo 1") << true;
    QTest::newRow("present program") << QByteArray("true --ignorado") << false;
}

void TestWaiterTerminal::onScreenKeyboard()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, refused);
    Terminal t;
    REQUIRE_FIXTURE(t);
    // The command is written quoted under [tableservice] before the window starts.
    t.folder().writeIni("[tableservice]\nkeyboard_command=\"" + command + "\"\n");
    t.start();
    t.messages().clear();
    t.main().findChild<QToolButton *>(u"cmdTecladoenPantalla"_s)->click();
    if (!refused) {
        QVERIFY(t.messages().shown.isEmpty());
        return;
    }
    QCOMPARE(t.messages().shown.size(), 1);
    QCOMPARE(t.messages().shown[0].first, Kind::Error);
    QVERIFY(t.messages().shown[0].second.contains(QString::fromUtf8(command)));
}

void TestWaiterTerminal::cashCountBlocksTheTables()
{
    Terminal t;
    REQUIRE_FIXTURE(t);
    t.start();
    t.tables()->close();
    t.settle();
    const ShiftContext shift = t.main().workstationShift();
    // A DAT_CDE row with EST_CDE 1 for the workstation's date, shift and register marks a cash
    // count done in the current shift.
    run(t.db(), u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE) VALUES (?, ?, ?, 1)"_s,
        {shift.date, shift.shift, shift.cashRegister});
    t.messages().clear();
    // Reopening the table screen is refused with an error while that row exists.
    t.main().openTableScreen();
    QVERIFY(!t.tables());
    QVERIFY(t.messages().saw(Kind::Error, u"No se puede Facturar si se ha hecho un\r\nCuadre de "
                                          "Efectivo en el Turno Actual."_s));
}

void TestWaiterTerminal::productNotInCatalog_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("catalogOpens");
    // Group 3 gets the catalog opened to add the product, while group 5 gets a privilege warning
    // instead.
    QTest::newRow("supervisor") << 3 << true;
    QTest::newRow("waiter") << 5 << false;
}

void TestWaiterTerminal::productNotInCatalog()
{
    QFETCH(int, group);
    QFETCH(bool, catalogOpens);
    Terminal t;
    REQUIRE_FIXTURE(t);
    run(t.db(), u"UPDATE DAT_USR SET COD_USG = ? WHERE ID_USR = ?"_s, {group, t.waiter});
    t.start();
    t.tables()->openAccount(0);
    LocalAccountScreen *screen = t.account();
    QVERIFY(screen);
    ProductByCodeDialog dialog({.db = t.db(),
                                .userId = t.waiter,
                                .userGroup = group,
                                .screen = OrderScreen::TableService,
                                .owner = screen->lineOwner(),
                                .addProduct = t.main().catalogProductEditor});
    t.messages().clear();
    dialog.txtCodigo()->setText(u"NO-EXISTE"_s);
    // acceptLine runs without a prior search, so the unknown code gives the not-found message
    // followed by the offer to add the product.
    dialog.acceptLine();
    QCOMPARE(t.messages().texts().value(0), u"No se encontro el Producto"_s);
    QCOMPARE(t.messages().texts().value(1), u"Este Producto NO existe desea Agregarlo?"_s);
    QCOMPARE(t.main().findChild<CatalogList *>() != nullptr, catalogOpens);
    QCOMPARE(t.messages().saw(Kind::Warning, u"Usted no tiene los privilegios suficientes para "
                                             "relizar esta accion"_s),
             !catalogOpens);
    // No working line is stored in either case.
    QCOMPARE(scalar(t.db(), u"SELECT COUNT(*) FROM FAC_DTA12"_s).toInt(), 0);
}

QTEST_MAIN(TestWaiterTerminal)
#include "tst_waiter_terminal.moc"
