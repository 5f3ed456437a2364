/*
 * Drives a SalesMainWindow against a throwaway program folder. It checks which entries and buttons
 * each user group may use, when a cash count stops sales, what a new count requires first,
 * inactivity logout, and the shift-end reminder. init gives every test a fresh folder and a fixed
 * clock. Each test then edits the rows it needs and calls start, which adds a new user, logs it in
 * on a new window and clears the recorded messages. A RecordingResponder collects what the window
 * would show and hands back scripted answers. cleanup tears everything down and restores the real
 * clock.
 */
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/UserAccounts.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Working date written into the shift file and the parameters by init; tests compare dates against
// it.
const QDate Day(2026, 3, 10);
// saw compares against these texts, so they must match the window's messages exactly, including
// the \r\n.
const QString GroupWarning =
    u"Usted no tiene los privilegios suficientes para relizar esta accion"_s;
const QString CashCountMade =
    u"No se puede Facturar si se ha hecho un\r\nCuadre de Efectivo en el Turno Actual."_s;

} // namespace

class TestSalesMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void salesRightsEnableTheirEntries();
    void groupLimits_data();
    void groupLimits();
    void cashCountGuard_data();
    void cashCountGuard();
    void newCashCountChecks();
    void inactivityLogsOut();
    void shiftEndReminder();

private:
    // local and delivery become the user's two sales flags, EVL_USR and EVD_USR, before the window
    // starts.
    SalesMainWindow &start(int group, bool local = true, bool delivery = true);
    QSqlDatabase shiftFile();

    std::unique_ptr<ProgramFolder> m_folder;
    int m_users = 0; // user names are unique: one per start
    std::unique_ptr<SalesMainWindow> m_window;
    std::unique_ptr<RecordingResponder> m_messages;
};

void TestSalesMainWindow::init()
{
    // 10:00 falls inside the 07:00–15:00 shift set below, so the reminder stays quiet until a test
    // moves the clock.
    Clock::setFixed(QDateTime(Day, QTime(10, 0)));
    m_folder = std::make_unique<ProgramFolder>();
    // Without a usable folder nothing else can be set up, so the whole test is skipped rather than
    // failed.
    if (!m_folder->unavailable().isEmpty())
        QSKIP(qPrintable(m_folder->unavailable()));
    m_messages = std::make_unique<RecordingResponder>();
    // Points the shift file at shift 1 and register 2 on Day; cashCountGuard later overrides the
    // register.
    QSqlDatabase lpm = shiftFile();
    run(lpm, u"UPDATE DAT_LPM SET FCH_TRN = ?, COD_TRN = 1, COD_CJA = 2"_s, {Day});
    run(m_folder->db(), u"UPDATE DAT_TRN SET INI_TRN = '07:00:00', FIN_TRN = '15:00:00'"_s);
    // inactivityLogsOut shows how TCS_PMT is read: with 1 the session ends on the 60th tick, with
    // 0 on the first.
    run(m_folder->db(), u"UPDATE DAT_PMT SET TCS_PMT = 30, FCH_TRN = ?, COD_TRN = 1"_s, {Day});
}

void TestSalesMainWindow::cleanup()
{
    // The window goes before the responder it reports to, and the named connection is dropped
    // before the folder holding its file is deleted.
    m_window.reset();
    m_messages.reset();
    QSqlDatabase::removeDatabase(u"sales_test_lpm"_s);
    m_folder.reset();
    Clock::reset();
}

QSqlDatabase TestSalesMainWindow::shiftFile()
{
    // The named connection is reused when present, so calling this twice in one test never
    // registers a duplicate name.
    QSqlDatabase lpm = QSqlDatabase::contains(u"sales_test_lpm"_s)
                           ? QSqlDatabase::database(u"sales_test_lpm"_s)
                           : QSqlDatabase::addDatabase(u"QSQLITE"_s, u"sales_test_lpm"_s);
    lpm.setDatabaseName(m_folder->wdir() + u"/Datos/BD/SIS_BD_LPM.db"_s);
    lpm.open();
    return lpm;
}

SalesMainWindow &TestSalesMainWindow::start(int group, bool local, bool delivery)
{
    // ++m_users gives CAJERO1, CAJERO2 and so on, so a second start in one test adds a distinct
    // user.
    const int id = m_folder->addUser(u"CAJERO%1"_s.arg(++m_users), u"Clave.Cajero1"_s, group);
    run(m_folder->db(), u"UPDATE DAT_USR SET EVL_USR = ?, EVD_USR = ? WHERE ID_USR = ?"_s,
        {local ? 1 : 0, delivery ? 1 : 0, id});
    m_window = std::make_unique<SalesMainWindow>();
    // A no-op terminate handler means a terminate request cannot end the test process.
    m_window->setTerminateHandler([] {});
    // startUp failing leaves nothing meaningful to test, so the run is aborted.
    if (!m_window->startUp(m_folder->wdir(), {}))
        qFatal("the sales program did not start");
    m_window->logIn(*UserAccounts::byId(m_folder->db(), id));
    // Messages from startup and login are dropped, so each test sees only what its own actions
    // caused.
    m_messages->clear();
    return *m_window;
}

void TestSalesMainWindow::salesRightsEnableTheirEntries()
{
    // Group 5 with the local flag off and the delivery flag on: the menu entry and the toolbar
    // button follow each flag separately.
    SalesMainWindow &w = start(5, false, true);
    QVERIFY(!w.entry(u"Local1"_s)->isEnabled());
    QVERIFY(w.entry(u"Delivery1"_s)->isEnabled());
    QVERIFY(!w.findChild<QToolButton *>(u"cmdFacLocal"_s)->isEnabled());
    QVERIFY(w.findChild<QToolButton *>(u"cmdFacDelivery"_s)->isEnabled());
    QVERIFY(w.entry(u"Despachos1"_s)->isEnabled());

    // After changeUser the delivery entry and button switch off, and so does the change-user
    // button.
    w.changeUser();
    QVERIFY(!w.entry(u"Delivery1"_s)->isEnabled());
    QVERIFY(!w.findChild<QToolButton *>(u"cmdFacDelivery"_s)->isEnabled());
    QVERIFY(!w.findChild<QToolButton *>(u"cmdCambioU"_s)->isEnabled());
}

void TestSalesMainWindow::groupLimits_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("allowed");

    // A row with allowed false expects the group warning when that entry is triggered.
    QTest::newRow("group 4 opens the tables") << 4 << u"Mesas1"_s << true;
    QTest::newRow("group 4 opens the order state") << 4 << u"EstadodeOrdenes1"_s << true;
    QTest::newRow("group 4 not the parameters") << 4 << u"Parametros1"_s << false;
    QTest::newRow("group 6 not the dispatch") << 6 << u"Despachos1"_s << false;
    QTest::newRow("group 6 not the shift change") << 6 << u"CambiodeTurno1"_s << false;
    QTest::newRow("group 5 the shift change") << 5 << u"CambiodeTurno1"_s << true;
    QTest::newRow("group 3 the invoice voids") << 3 << u"Facturas3"_s << true;
    QTest::newRow("group 5 the customers") << 5 << u"Lista1"_s << true;
    QTest::newRow("group 6 not the customers") << 6 << u"Lista1"_s << false;
    QTest::newRow("group 6 not the period sales") << 6 << u"VentasporPeriodo1"_s << false;
}

void TestSalesMainWindow::groupLimits()
{
    QFETCH(int, group);
    QFETCH(QString, entry);
    QFETCH(bool, allowed);

    SalesMainWindow &w = start(group);
    QAction *action = w.entry(entry);
    QVERIFY(action);
    action->trigger();
    // The warning must appear exactly when the group is refused, so a wrongly allowed entry fails
    // here too.
    QCOMPARE(m_messages->saw(Messages::Kind::Warning, GroupWarning), !allowed);
}

void TestSalesMainWindow::cashCountGuard_data()
{
    QTest::addColumn<int>("workstationRegister");
    QTest::addColumn<int>("countedRegister");
    QTest::addColumn<bool>("localRefused");
    QTest::addColumn<bool>("deliveryRefused");

    // Columns: the register in the shift file, the register recorded as counted, then whether
    // tables and delivery are refused. Register 3 is refused tables only when register 1 is
    // counted, and refused delivery only when it counted itself.
    QTest::newRow("own register counted") << 2 << 2 << true << true;
    QTest::newRow("other register counted") << 2 << 1 << false << false;
    QTest::newRow("register 3 books tables to register 1") << 3 << 1 << true << false;
    QTest::newRow("register 3 counted itself") << 3 << 3 << false << true;
}

void TestSalesMainWindow::cashCountGuard()
{
    QFETCH(int, workstationRegister);
    QFETCH(int, countedRegister);
    QFETCH(bool, localRefused);
    QFETCH(bool, deliveryRefused);

    // Overrides the register 2 that init wrote.
    run(shiftFile(), u"UPDATE DAT_LPM SET COD_CJA = ?"_s, {workstationRegister});
    run(m_folder->db(),
        u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE) VALUES (?, 1, ?, 1)"_s,
        {Day, countedRegister});
    SalesMainWindow &w = start(1);
    w.openTableScreen();
    QCOMPARE(m_messages->saw(Messages::Kind::Error, CashCountMade), localRefused);
    // Cleared between the two checks so a table-screen error cannot count as a delivery refusal.
    m_messages->clear();
    w.newDeliveryOrder();
    QCOMPARE(m_messages->saw(Messages::Kind::Error, CashCountMade), deliveryRefused);
}

void TestSalesMainWindow::newCashCountChecks()
{
    SalesMainWindow &w = start(5);
    // A 'PR' invoice on register 2 is the pending dispatch that blocks the first attempt.
    run(m_folder->db(), u"INSERT INTO DAT_FAC (FCH_FAC, EST_FAC, COD_CJA) VALUES (?, 'PR', 2)"_s,
        {Day});
    w.startCashCount();
    QVERIFY(
        m_messages->saw(Messages::Kind::Warning,
                        u"No se puede Relizar un Cuadre de Efectivo con despaches pendientes."_s));
    // The invoice no longer blocks, but an open local account ('TB') on register 2 now does.
    run(m_folder->db(), u"UPDATE DAT_FAC SET EST_FAC = 'FC'"_s);
    run(m_folder->db(), u"INSERT INTO DAT_FAC2 (COD_MSS, COD_CTA, EST_FAC, COD_CJA) "
                        "VALUES (1, 0, 'TB', 2)"_s);
    w.startCashCount();
    QVERIFY(m_messages->saw(
        Messages::Kind::Warning,
        u"No se puede Relizar un Cuadre de Efectivo con Cuentas Locales Abiertas."_s));
    // Neither refused attempt may leave a count row behind.
    QCOMPARE(scalar(m_folder->db(), u"SELECT COUNT(*) FROM DAT_CDE"_s).toInt(), 0);

    run(m_folder->db(), u"UPDATE DAT_FAC2 SET EST_FAC = 'FC'"_s);
    w.startCashCount();
    const auto row = firstRow(
        m_folder->db(), u"SELECT FCH_CDE, COD_TRN, COD_CJA, COD_USR1, EST_CDE FROM DAT_CDE"_s);
    QVERIFY(row);
    QCOMPARE(row->value(0).toDate(), Day);
    QCOMPARE(row->value(2).toInt(), 2);
    // The count row holds the id of the logged-in user.
    QCOMPARE(row->value(3).toInt(), w.IDU_Act);
    // Being counted until its window saves it; sales stop at once all the same.
    QCOMPARE(row->value(4).toInt(), 2);
    m_messages->clear();
    w.newDeliveryOrder();
    QVERIFY(m_messages->saw(Messages::Kind::Error, CashCountMade));
}

void TestSalesMainWindow::inactivityLogsOut()
{
    run(m_folder->db(), u"UPDATE DAT_PMT SET TCS_PMT = 1"_s);
    SalesMainWindow &w = start(1);
    // 59 ticks with TCS_PMT = 1 leave the session open.
    for (int second = 1; second < 60; ++second)
        w.secondTick();
    QVERIFY(w.sessionActive());
    // Someone touches the window: the minute starts again.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w.menuBar(), &move);
    // The mouse move on the menu bar resets the idle counter to 0, so 59 more ticks are still not
    // enough.
    QCOMPARE(w.TCON2, 0);
    for (int second = 1; second < 60; ++second)
        w.secondTick();
    QVERIFY(w.sessionActive());
    // The 60th tick after the reset ends the session and disables the sales entries.
    w.secondTick();
    QVERIFY(!w.sessionActive());
    QVERIFY(!w.entry(u"Local1"_s)->isEnabled());

    // With TCS_PMT = 0 the first tick already logs out.
    run(m_folder->db(), u"UPDATE DAT_PMT SET TCS_PMT = 0"_s);
    SalesMainWindow &again = start(1);
    again.secondTick();
    QVERIFY(!again.sessionActive());
}

void TestSalesMainWindow::shiftEndReminder()
{
    SalesMainWindow &w = start(5);
    // At 10:00 the shift is running, so no message appears.
    w.secondTick();
    QVERIFY(m_messages->shown.isEmpty());
    // Five seconds past the 15:00 end; the scripted answer is No.
    Clock::setFixed(QDateTime(Day, QTime(15, 0, 5)));
    m_messages->answers = {false};
    w.secondTick();
    QCOMPARE(m_messages->texts(),
             QStringList{u"El turno: MAÑANA, TERMINO.\r\nDesea cambiar de turno ahora?"_s});
    // After No, the ten-minute timer runs and the next tick does not ask again.
    QVERIFY(w.reminderTimer()->isActive());
    w.secondTick();
    QCOMPARE(m_messages->shown.size(), 1);

    // Ten minutes past the end, the follow-up names the minutes.
    Clock::setFixed(QDateTime(Day, QTime(15, 10, 5)));
    m_messages->answers = {false};
    w.remindShiftEnd();
    QCOMPARE(m_messages->texts().last(),
             u"El turno: MAÑANA, TERMINO hace 10 minutos.\r\nDesea cambiar de turno ahora?"_s);
    // An hour and a half past the end, the follow-up switches to the long-ago text.
    Clock::setFixed(QDateTime(Day, QTime(16, 30)));
    w.remindShiftEnd();
    QVERIFY(m_messages->texts().last().contains(u"TERMINO hace mucho tiempo"_s));
    // Acknowledged: the follow-ups stop and nothing closed the program.
    QVERIFY(!w.reminderTimer()->isActive());
    QVERIFY(w.sessionActive());
}

QTEST_MAIN(TestSalesMainWindow)
#include "tst_sales_main_window.moc"
