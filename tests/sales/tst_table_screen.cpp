/*
 * GUI tests for the table screen and for the move-account and waiter-change dialogs, run inside
 * `SalesMainWindow` over a `ProgramFolder` database. `init` fixes the clock, seeds the random
 * generator and creates five tables, each with ten free accounts in state FC. `setAccount` stands
 * in for another station: it changes an account's state, waiter or working id and bumps its
 * `COD_EDM` stamp. `start` logs in a new user of a given group, and `openScreen` replaces the
 * account opener with a recorder, so opening an account only records its key, row and caption.
 * Messages go to a `RecordingResponder`, and tests check them by kind and text.
 */
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"
#include "tables/AccountMoveDialog.h"
#include "tables/TableScreen.h"
#include "tables/WaiterChangeDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// The working day; the clock is fixed at 20:00 on it, and the cash-count test uses it.
const QDate Day(2026, 3, 10);
// Error text expected when another station already holds the account.
const QString OpenElsewhere = u"Dos Personas no Pueden Trabajar una misma cuanta a la ves."_s;

// Reads `EST_FAC` of one account, chosen by table id and account index.
QString accountState(const QSqlDatabase &db, int table, int account)
{
    return scalar(db, u"SELECT EST_FAC FROM DAT_FAC2 WHERE COD_MSS = ? AND COD_CTA = ?"_s,
                  {table, account})
        .toString();
}

} // namespace

// QTest case; `cleanup` drops the window, the messages and the folder after each test, so every
// test starts from a fresh program folder.
class TestTableScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noTables();
    void tablesAndAccountsShowTheirState();
    void openingClaimsTheAccount();
    void anotherStationGotThereFirst();
    void waiterMayNotOpenAnotherWaitersAccount();
    void cashCountStopsOpening();
    void releaseTable();
    void pickersEnableTheirAccounts();
    void moveCarriesTheLines();
    void moveRefusedWhenTheOriginChanged();
    void waiterChange();

private:
    // `place`: its button, zone after zone; the id when not given.
    void addTable(int id, const QString &name, bool listed = true, int place = 0);
    // Overwrites the state, the waiter and the working id together, so the defaults of 0 clear any
    // waiter and working id set earlier.
    void setAccount(int table, int account, const QString &state, int waiter = 0,
                    int workingId = 0);
    // Each call creates a new user in `group`, named MESERO1, MESERO2 and so on, with the display
    // name JUAN PEREZ. It replaces any window from an earlier call.
    SalesMainWindow &start(int group);
    // Starts a group-1 session first when no window exists yet.
    TableScreen &openScreen(TableScreen::Mode mode = TableScreen::Mode::Orders);

    std::unique_ptr<ProgramFolder> m_folder;
    // Counts the users created so far; it is only ever incremented, so names stay unique within a
    // test.
    int m_users = 0; // user names are unique: one per start
    std::unique_ptr<SalesMainWindow> m_window;
    std::unique_ptr<RecordingResponder> m_messages;
    // One entry for each account the screen asked to open, in order; it stays empty when an
    // opening is refused.
    QList<QPair<AccountKey, AccountRow>> m_opened;
    // Window captions passed to the opener, in the same order as `m_opened`.
    QStringList m_captions;
    // Id of the user most recently logged in by `start`; `waiterChange` makes that user the
    // account's current waiter.
    int m_user = 0;
};

void TestTableScreen::init()
{
    // A fixed clock, so that checks depending on the day and the shift see `Day`.
    Clock::setFixed(QDateTime(Day, QTime(20, 0)));
    Random::seed(11);
    m_folder = std::make_unique<ProgramFolder>();
    // Skips the test when the program folder cannot be prepared, and reports why.
    if (!m_folder->unavailable().isEmpty())
        QSKIP(qPrintable(m_folder->unavailable()));
    m_messages = std::make_unique<RecordingResponder>();
    addTable(1, u"SALON 1"_s);
    addTable(2, u"SALON 2"_s);
    // Table 3 is stored as not listed, so its button must be hidden.
    addTable(3, u"OCULTA"_s, false);
    addTable(21, u"TERRAZA 1"_s);
    // Numbered by a cluster's node, placed by the maintenance.
    addTable(29, u"BARRA"_s, true, 9);
    // The recorder's lists are cleared, because the opener appends to them for the whole test.
    m_opened.clear();
    m_captions.clear();
}

void TestTableScreen::cleanup()
{
    m_window.reset();
    m_messages.reset();
    m_folder.reset();
    // Restores the real clock for the tests that follow.
    Clock::reset();
}

void TestTableScreen::addTable(int id, const QString &name, bool listed, int place)
{
    run(m_folder->db(),
        u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, APL_MSS, PDP_MSS, POS_MSS) VALUES (?, ?, ?, 0, ?)"_s,
        {id, name, listed ? 1 : 0, place > 0 ? place : id});
    // Accounts 0 to 9 get captions built from 'A' + index, so account 3 becomes "Cuenta D". Each
    // caption is stored in both `NOM_TEMP` and `NOM_ORG`.
    for (int account = 0; account < 10; ++account) {
        const QString caption = u"Cuenta "_s + QChar(u'A' + account);
        run(m_folder->db(),
            u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, EST_FAC, NOM_TEMP, NOM_ORG, COD_EDM) "
            "VALUES (0, ?, ?, 'FC', ?, ?, 0)"_s,
            {id, account, caption, caption});
    }
}

void TestTableScreen::setAccount(int table, int account, const QString &state, int waiter,
                                 int workingId)
{
    // Incrementing `COD_EDM` makes any stamp a screen or dialog remembered stale, as a write from
    // another station would.
    run(m_folder->db(),
        u"UPDATE DAT_FAC2 SET EST_FAC = ?, COD_CAMARERO = ?, ID_FAC = ?, COD_EDM = COD_EDM + 1 "
        "WHERE COD_MSS = ? AND COD_CTA = ?"_s,
        {state, waiter, workingId, table, account});
}

SalesMainWindow &TestTableScreen::start(int group)
{
    m_user = m_folder->addUser(u"MESERO%1"_s.arg(++m_users), u"Clave.Mesero1"_s, group);
    // The display name that the waiter-change dialog later shows as the current waiter.
    run(m_folder->db(), u"UPDATE DAT_USR SET NMR_USR = 'JUAN PEREZ' WHERE ID_USR = ?"_s, {m_user});
    m_window = std::make_unique<SalesMainWindow>();
    // Replaces the program's termination with a no-op, so the test process is not ended.
    m_window->setTerminateHandler([] {});
    // qFatal stops the whole run, not only this test.
    if (!m_window->startUp(m_folder->wdir(), {}))
        qFatal("the sales program did not start");
    m_window->logIn(*UserAccounts::byId(m_folder->db(), m_user));
    // Messages from start-up and login are dropped, so tests only see what they cause.
    m_messages->clear();
    return *m_window;
}

TableScreen &TestTableScreen::openScreen(TableScreen::Mode mode)
{
    if (!m_window)
        start(1);
    auto *screen = new TableScreen(m_window.get(), mode);
    // The opener records its arguments and returns a blank widget, standing in for the order
    // screen.
    screen->setAccountOpener(
        [this](const AccountKey &key, const AccountRow &row, const QString &caption) {
            m_captions.append(caption);
            m_opened.append({key, row});
            return new QWidget;
        });
    m_window->openTied(nullptr, screen);
    // A screen that fails to start aborts the run, because every test using it needs the table
    // buttons.
    if (!screen->start())
        qFatal("the table screen did not start");
    return *screen;
}

void TestTableScreen::noTables()
{
    run(m_folder->db(), u"DELETE FROM DAT_MSS"_s);
    start(1);
    TableScreen screen(m_window.get());
    // With no rows in `DAT_MSS`, `start` returns false after an information message.
    QVERIFY(!screen.start());
    QVERIFY(m_messages->saw(Messages::Kind::Information, u"No hay mesas creadas"_s));
}

void TestTableScreen::tablesAndAccountsShowTheirState()
{
    // PR shows on a table button as "Pendiente" and on an account button as "En Proceso". TB shows
    // as "Abierta" and disables the account, and FC shows as "Disponible".
    setAccount(2, 0, u"PR"_s);
    setAccount(1, 3, u"TB"_s);
    setAccount(1, 4, u"PR"_s);
    TableScreen &screen = openScreen();
    QCOMPARE(screen.selectedTable(), 1);
    QVERIFY(!screen.tableButton(1)->isEnabled()); // the chosen one
    QCOMPARE(screen.tableButton(2)->text(), u"SALON 2\n(Pendiente)"_s);
    QVERIFY(screen.tableButton(3)->isHidden()); // not listed
    QCOMPARE(screen.accountButton(0)->text(), u"Cuenta A\n(Disponible)"_s);
    QCOMPARE(screen.accountButton(3)->text(), u"Cuenta D\n(Abierta)"_s);
    QVERIFY(!screen.accountButton(3)->isEnabled());
    QCOMPARE(screen.accountButton(4)->text(), u"Cuenta E\n(En Proceso)"_s);
    QVERIFY(screen.accountButton(4)->isEnabled());

    // A table sits on its own place, whatever its id.
    QCOMPARE(screen.tableButton(9)->text(), u"BARRA\n(Disponible)"_s);
    setAccount(29, 1, u"PR"_s);
    screen.selectTable(9);
    QCOMPARE(screen.selectedTable(), 29);
    QCOMPARE(screen.accountButton(1)->text(), u"Cuenta B\n(En Proceso)"_s);
    // A refresh keeps the selected table instead of going back to the first one.
    screen.refresh();
    QCOMPARE(screen.selectedTable(), 29);

    // Switching to zone 2 selects that zone's first table, 21, and its first button now shows
    // TERRAZA 1.
    screen.selectZone(2);
    QCOMPARE(screen.selectedTable(), 21);
    QCOMPARE(screen.tableButton(1)->text().section(u'\n', 0, 0), u"TERRAZA 1"_s);
}

void TestTableScreen::openingClaimsTheAccount()
{
    TableScreen &screen = openScreen();
    // Opening account index 2 claims it as TB, passes a negative working id to the opener and
    // disables the screen while the account is open.
    screen.openAccount(2);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened[0].first.table, 1);
    QCOMPARE(m_opened[0].first.account, 2);
    QCOMPARE(accountState(m_folder->db(), 1, 2), u"TB"_s);
    // The caption joins a fixed prefix, the table name and the account caption.
    QCOMPARE(m_captions, QStringList{u"Generar - Factura (Local) - SALON 1 - Cuenta C"_s});
    QVERIFY(m_opened[0].second.workingId < 0);
    QVERIFY(!screen.isEnabled());
    QCOMPARE(screen.accountButton(2)->text(), u"Cuenta C\n(Abierta)"_s);
}

void TestTableScreen::anotherStationGotThereFirst()
{
    TableScreen &screen = openScreen();
    // The button still shows the account free; another station takes it now.
    QVERIFY(screen.accountButton(5)->isEnabled());
    // The account is claimed behind the screen's back after its button was drawn.
    setAccount(1, 5, u"TB"_s);
    screen.openAccount(5);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_messages->saw(Messages::Kind::Error, OpenElsewhere));
    // The refusal also redraws the button as taken, and the screen stays usable.
    QVERIFY(!screen.accountButton(5)->isEnabled());
    QVERIFY(screen.isEnabled());
}

void TestTableScreen::waiterMayNotOpenAnotherWaitersAccount()
{
    const int other = m_folder->addUser(u"OTRO"_s, u"Clave.Otro1"_s, 6);
    run(m_folder->db(), u"UPDATE DAT_USR SET NMR_USR = 'PEDRO DIAZ' WHERE ID_USR = ?"_s, {other});
    // Account 1 is held by another user in group 6, with working id -55.
    setAccount(1, 1, u"PR"_s, other, -55);
    start(6);
    TableScreen &screen = openScreen();
    screen.openAccount(1);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_messages->saw(
        Messages::Kind::Error,
        u"No puede Abrir una cuenta que esta trabajando el Camarero: PEDRO DIAZ"_s));
    // The refusal does not change the account's state.
    QCOMPARE(accountState(m_folder->db(), 1, 1), u"PR"_s);
}

void TestTableScreen::cashCountStopsOpening()
{
    // Shift data lives in its own SQLite file in the program folder, so the test opens it under a
    // private connection name.
    QSqlDatabase lpm = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"table_test_lpm"_s);
    lpm.setDatabaseName(m_folder->wdir() + u"/Datos/BD/SIS_BD_LPM.db"_s);
    QVERIFY(lpm.open());
    // Sets the current shift to shift 1 on register 1 for `Day`.
    run(lpm, u"UPDATE DAT_LPM SET FCH_TRN = ?, COD_TRN = 1, COD_CJA = 1"_s, {Day});
    lpm.close();
    // The handle is dropped before `removeDatabase`, because Qt warns when a connection is removed
    // while still in use.
    lpm = {};
    QSqlDatabase::removeDatabase(u"table_test_lpm"_s);
    // A cash-count row for that same day, shift and register. With it present, opening an account
    // is refused and the account stays FC.
    run(m_folder->db(),
        u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE) VALUES (?, 1, 1, 1)"_s, {Day});
    TableScreen &screen = openScreen();
    screen.openAccount(0);
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(accountState(m_folder->db(), 1, 0), u"FC"_s);
    QVERIFY(m_messages->texts().join(u'|').contains(u"Cuadre de Efectivo en el Turno Actual."_s));
}

void TestTableScreen::releaseTable()
{
    // Two open accounts on table 1 and one on table 2; releasing only affects the selected table.
    setAccount(1, 0, u"TB"_s);
    setAccount(1, 1, u"TB"_s);
    setAccount(2, 0, u"TB"_s);
    TableScreen &screen = openScreen();
    // Refreshes so that the release button reflects the open accounts and the user's group.
    screen.refresh();
    QVERIFY(screen.findChild<QPushButton *>(u"cmdDesbloqueo"_s)->isEnabled());
    // Release sets the selected table's TB accounts back to PR and clears the selection to -1.
    screen.releaseTable();
    QVERIFY(m_messages->saw(Messages::Kind::Information, u"Mesa Restaurada"_s));
    QCOMPARE(accountState(m_folder->db(), 1, 0), u"PR"_s);
    QCOMPARE(accountState(m_folder->db(), 1, 1), u"PR"_s);
    QCOMPARE(accountState(m_folder->db(), 2, 0), u"TB"_s);
    QCOMPARE(screen.selectedTable(), -1);

    // A waiter never sees the release enabled.
    start(5);
    TableScreen &waiters = openScreen();
    waiters.refresh();
    QVERIFY(!waiters.findChild<QPushButton *>(u"cmdDesbloqueo"_s)->isEnabled());
}

void TestTableScreen::pickersEnableTheirAccounts()
{
    setAccount(1, 0, u"PR"_s);
    setAccount(1, 1, u"TB"_s);
    start(1);
    // In pending-pick mode only PR accounts are enabled.
    TableScreen &pending = openScreen(TableScreen::Mode::PickPending);
    QVERIFY(pending.accountButton(0)->isEnabled());
    QVERIFY(!pending.accountButton(1)->isEnabled());
    QVERIFY(!pending.accountButton(2)->isEnabled());
    // In destination-pick mode PR accounts are disabled, while FC and TB accounts are enabled.
    TableScreen &destination = openScreen(TableScreen::Mode::PickDestination);
    QVERIFY(!destination.accountButton(0)->isEnabled());
    QVERIFY(destination.accountButton(1)->isEnabled());
    QVERIFY(destination.accountButton(2)->isEnabled());

    QSignalSpy picked(&pending, &TableScreen::accountPicked);
    // Picking emits `accountPicked`, whose second argument is "table - account caption". It claims
    // nothing and opens no window.
    pending.openAccount(0);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0][1].toString(), u"SALON 1 - Cuenta A"_s);
    QCOMPARE(accountState(m_folder->db(), 1, 0), u"PR"_s); // picking claims nothing
}

void TestTableScreen::moveCarriesTheLines()
{
    // Origin account in state PR with working id -4242, a customer name, a total and an `NCTP_CLT`
    // value.
    setAccount(1, 0, u"PR"_s, 0, -4242);
    run(m_folder->db(), u"UPDATE DAT_FAC2 SET NOM_TEMP = 'FAMILIA PEREZ', TOT_FAC = 1180, "
                        "NCTP_CLT = 2 WHERE COD_MSS = 1 AND COD_CTA = 0"_s);
    run(m_folder->db(),
        u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, CTD_FAC) VALUES (-4242, 7, 2)"_s);
    start(1);
    AccountMoveDialog dialog(m_window.get());
    // Accepting before both ends are chosen only warns.
    dialog.acceptChanges();
    QVERIFY(m_messages->texts().join(u'|').contains(u"Debe seleccionar"_s));
    dialog.setOrigin({.table = 1, .account = 0}, u"SALON 1 - FAMILIA PEREZ"_s);
    dialog.setDestination({.table = 2, .account = 4}, u"SALON 2 - Cuenta E"_s);
    dialog.acceptChanges();
    // The destination takes over the working id, the state, the name, the total and `NCTP_CLT`.
    const auto moved = firstRow(
        m_folder->db(), u"SELECT ID_FAC, EST_FAC, NOM_TEMP, TOT_FAC, NCTP_CLT FROM DAT_FAC2 "
                        "WHERE COD_MSS = 2 AND COD_CTA = 4"_s);
    QCOMPARE(moved->value(0).toInt(), -4242);
    QCOMPARE(moved->value(1).toString(), u"PR"_s);
    QCOMPARE(moved->value(2).toString(), u"FAMILIA PEREZ"_s);
    QCOMPARE(moved->value(3).toDouble(), 1180.0);
    QCOMPARE(moved->value(4).toInt(), 2);
    const auto origin = firstRow(m_folder->db(), u"SELECT ID_FAC, EST_FAC, NOM_TEMP FROM DAT_FAC2 "
                                                 "WHERE COD_MSS = 1 AND COD_CTA = 0"_s);
    // The origin is reset to a free FC account with no working id and its own caption back.
    QCOMPARE(origin->value(0).toInt(), 0);
    QCOMPARE(origin->value(1).toString(), u"FC"_s);
    QCOMPARE(origin->value(2).toString(), u"Cuenta A"_s);
    // The lines are keyed by the working id, which moved with the account.
    QCOMPARE(
        scalar(m_folder->db(), u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -4242"_s).toInt(),
        1);
}

void TestTableScreen::moveRefusedWhenTheOriginChanged()
{
    setAccount(1, 0, u"PR"_s, 0, -1);
    start(1);
    AccountMoveDialog dialog(m_window.get());
    dialog.setOrigin({.table = 1, .account = 0}, u"SALON 1 - Cuenta A"_s);
    dialog.setDestination({.table = 2, .account = 0}, u"SALON 2 - Cuenta A"_s);
    // Another station reopens the origin after it was picked.
    setAccount(1, 0, u"TB"_s, 0, -1);
    dialog.acceptChanges();
    QVERIFY(m_messages->texts().join(u'|').contains(u"La cuenta origen fue modificada"_s));
    // The destination is still free and the origin keeps the state the other station set.
    QCOMPARE(accountState(m_folder->db(), 2, 0), u"FC"_s);
    QCOMPARE(accountState(m_folder->db(), 1, 0), u"TB"_s);

    // A destination open at a station is not written over.
    setAccount(1, 0, u"PR"_s, 0, -1);
    setAccount(2, 1, u"TB"_s, 0, -9);
    dialog.setOrigin({.table = 1, .account = 0}, u"SALON 1 - Cuenta A"_s);
    dialog.setDestination({.table = 2, .account = 1}, u"SALON 2 - Cuenta B"_s);
    dialog.acceptChanges();
    QVERIFY(m_messages->texts().join(u'|').contains(u"La cuenta destino esta abierta"_s));
    // The refused destination keeps its own working id, -9.
    QCOMPARE(
        scalar(m_folder->db(), u"SELECT ID_FAC FROM DAT_FAC2 WHERE COD_MSS = 2 AND COD_CTA = 1"_s)
            .toInt(),
        -9);
}

void TestTableScreen::waiterChange()
{
    const int waiter = m_folder->addUser(u"NUEVO"_s, u"Clave.Nuevo1"_s, 6);
    run(m_folder->db(), u"UPDATE DAT_USR SET NMR_USR = 'ANA LUZ' WHERE ID_USR = ?"_s, {waiter});
    setAccount(1, 0, u"PR"_s, 0, -1);
    // A group-6 user has no permission to change waiters.
    start(6);
    TableScreen &screen = openScreen();
    screen.changeWaiter();
    QVERIFY(m_messages->saw(Messages::Kind::Error,
                            u"No tiene autorizacion para realizar esta TAREA."_s));

    // From here on a group-5 user is logged in, and the dialog is built directly rather than
    // through the screen.
    start(5);
    // The current waiter becomes the user just created, whose display name is JUAN PEREZ.
    run(m_folder->db(), u"UPDATE DAT_FAC2 SET COD_CAMARERO = ? WHERE COD_MSS = 1 AND COD_CTA = 0"_s,
        {m_user});
    WaiterChangeDialog dialog(m_window.get());
    dialog.setAccount({.table = 1, .account = 0}, u"SALON 1 - Cuenta A"_s);
    QCOMPARE(dialog.findChild<QLineEdit *>(u"txtCamareroActual"_s)->text(), u"JUAN PEREZ"_s);
    // Accepting with no new waiter chosen is refused with an error.
    dialog.acceptChanges();
    QVERIFY(m_messages->saw(Messages::Kind::Error,
                            u"Debe Seleccionar un Camarero para poder efectuar el cambio."_s));
    QTableWidget *grid = dialog.waiterGrid();
    // Column 1 of the grid holds display names; the row for ANA LUZ is made current.
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 1)->text() == u"ANA LUZ"_s)
            grid->setCurrentCell(row, 1);
    }
    // Copies the current grid row into the new-waiter field.
    dialog.takeWaiterFromGrid();
    QCOMPARE(dialog.newWaiterField()->text(), u"ANA LUZ"_s);
    dialog.acceptChanges();
    QCOMPARE(scalar(m_folder->db(),
                    u"SELECT COD_CAMARERO FROM DAT_FAC2 WHERE COD_MSS = 1 AND COD_CTA = 0"_s)
                 .toInt(),
             waiter);
}

QTEST_MAIN(TestTableScreen)
#include "tst_table_screen.moc"
