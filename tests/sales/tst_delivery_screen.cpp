/*
 * Drives DeliveryScreen through SalesMainWindow against a fresh program folder per test. Each test
 * then checks the rows an action leaves in DAT_FAC, FAC_DTA, the working table FAC_DTA12, the
 * cancellation tables and the NCF_CTL number pool. init fixes the clock and random seed, sets 18 %
 * tax, and adds customer 7, five unused numbers and a cashier before starting the window and
 * logging that cashier in. Lines are never keyed through the screen: addLine inserts them straight
 * into FAC_DTA12 under the screen's workingId, and totals() must run afterwards so the screen
 * reads them. The screen is watched through a QPointer, so null after the posted deletes run means
 * the screen closed itself.
 */
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"
#include "invoice/DeliveryScreen.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

const QDate Day(2026, 3, 10);
using Kind = Messages::Kind;

} // namespace

class TestDeliveryScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newOrderIsStoredInProcess();
    void checksRefuseAndWriteNothing_data();
    void checksRefuseAndWriteNothing();
    void cancelledOrderLeavesOnlyItsRecord();
    void editedInvoiceStoresItsLinesOnce();
    void editStartsFromTheStoredLines_data();
    void editStartsFromTheStoredLines();
    void cancelledEditLeavesTheInvoiceAsItWas();
    void cardTypedBeforeTheNumberIsStored();
    void editIsNotHandedToTheNextUser();
    void newOrderWaitsForItsOwnUser();
    void orderInProcessGivesBackItsNumber();
    void orderDispatchedElsewhereIsNotOverwritten();
    void phoneSearch();
    void customerAddedFromTheOrderLandsOnIt();

private:
    DeliveryScreen &openNew();
    DeliveryScreen &openStored(DeliveryScreen::Mode mode, qint64 invoiceId);
    void addLine(int workingId, int quantity, double price);
    qint64 storedOrder();
    // Opens the stored order, adds a line of 100.00, pays it all and saves;
    // returns the screen's caption.
    QString saveWithOneMoreLine(DeliveryScreen::Mode mode, qint64 invoiceId);
    // Reads the first column of the first row as a 64-bit integer; used alike for counts, ids and
    // single stored values.
    qint64 count(const QString &sql, const QVariantList &binds = {}) const
    {
        return scalar(m_folder->db(), sql, binds).toLongLong();
    }

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<SalesMainWindow> m_window;
    std::unique_ptr<RecordingResponder> m_messages;
    // QPointer becomes null when the screen is destroyed, which is how tests see a screen that
    // closed itself after saving.
    QPointer<DeliveryScreen> m_screen;
    // Id of the cashier logged in by init; a later test expects a cancellation to be recorded
    // under it.
    int m_user = 0;
};

void TestDeliveryScreen::init()
{
    // A fixed time makes the invoice stamp predictable: 2026-03-10 at 23:50:00 shows up as IDN_FAC
    // 20260310235000.
    Clock::setFixed(QDateTime(Day, QTime(23, 50)));
    Random::seed(5);
    m_folder = std::make_unique<ProgramFolder>();
    // QSKIP leaves init at once, so nothing below runs when the program folder could not be
    // prepared.
    if (!m_folder->unavailable().isEmpty())
        QSKIP(qPrintable(m_folder->unavailable()));
    m_messages = std::make_unique<RecordingResponder>();
    const QSqlDatabase db = m_folder->db();
    run(db, u"UPDATE DAT_PMT SET IMP_PMT = 18, VDF1_PMT = 0, VDF2_PMT = 0, TUS_PMT = 50, "
            "TEU_PMT = 60, VDP_PMT = 50"_s);
    run(db, u"INSERT INTO DAT_CLT (ID_CLT, NOM_CLT, TL1_CLT, DIR_CLT, SUB_CLT, EP1_CLT) "
            "VALUES (7, 'ANA PEREZ', '(809)555-1234', 'CALLE 7', 0, 0)"_s);
    run(db, u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, IMP_CLT, CPD_CLT) "
            "VALUES (7, 'ANA PEREZ', 1, 1)"_s);
    run(db, u"INSERT INTO DAT_NCF (ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM) "
            "VALUES (1, 'A010010010100000001', 1, 5, 0, 0, 0)"_s);
    // One pool entry per serial, padded to eight digits: serial 1 gives A010010010100000001, the
    // same text as INC_NCF in the DAT_NCF row above.
    for (int serial = 1; serial <= 5; ++serial) {
        run(db, u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES (1, ?, 0, 0)"_s,
            {u"A0100100101%1"_s.arg(serial, 8, 10, QChar(u'0'))});
    }
    m_user = m_folder->addUser(u"CAJERO"_s, u"Clave.Cajero1"_s, 1);
    m_window = std::make_unique<SalesMainWindow>();
    m_window->setTerminateHandler([] {});
    QVERIFY(m_window->startUp(m_folder->wdir(), {}));
    m_window->logIn(*UserAccounts::byId(db, m_user));
}

void TestDeliveryScreen::cleanup()
{
    // A screen still open may ask before closing; defaultAnswer true accepts whatever it asks, so
    // the close goes through.
    if (m_screen) {
        m_messages->defaultAnswer = true;
        m_screen->close();
    }
    // The window, and any screen that is its child, is destroyed first while the responder and the
    // database still exist.
    m_window.reset();
    m_messages.reset();
    m_folder.reset();
    Clock::reset();
}

DeliveryScreen &TestDeliveryScreen::openNew()
{
    m_window->newDeliveryOrder();
    // The screen is a child of the window found by type; qFatal stops the whole run because every
    // later step needs it.
    m_screen = m_window->findChild<DeliveryScreen *>();
    if (!m_screen)
        qFatal("the delivery screen did not open");
    // Messages raised while opening are dropped so each test asserts only on its own steps.
    m_messages->clear();
    return *m_screen;
}

DeliveryScreen &TestDeliveryScreen::openStored(DeliveryScreen::Mode mode, qint64 invoiceId)
{
    // InProcess reopens a stored order; every other mode opens the invoice for editing.
    if (mode == DeliveryScreen::Mode::InProcess)
        m_window->openOrderInProcess(invoiceId, nullptr);
    else
        m_window->openInvoiceForEdit(invoiceId, nullptr);
    m_screen = m_window->findChild<DeliveryScreen *>();
    if (!m_screen)
        qFatal("the delivery screen did not open");
    m_messages->clear();
    return *m_screen;
}

void TestDeliveryScreen::addLine(int workingId, int quantity, double price)
{
    // VAL_FAC is unit price times quantity, computed in Money: 2 at 250.00 gives 500.00.
    const Money unit = Money::fromDouble(price);
    run(m_folder->db(),
        u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_USR1, COD_EDM, COD_ZDC) VALUES (?, 1, 'PICA POLLO', ?, ?, ?, ' ', 1, 1, 2)"_s,
        {workingId, quantity, unit.toVariant(), (unit * quantity).toVariant()});
}

// A new order taken and stored: state "PR", lines kept under its id.
qint64 TestDeliveryScreen::storedOrder()
{
    DeliveryScreen &screen = openNew();
    addLine(screen.workingId(), 2, 250);
    screen.totals();
    screen.payAllInCash();
    screen.acceptChanges();
    // The order just saved is the newest DAT_FAC row, so the highest id is its id.
    const qint64 id = count(u"SELECT MAX(ID_FAC) FROM DAT_FAC"_s);
    // The next order the screen set up is given up.
    screen.close();
    // Runs pending deferred deletions now, so the closed screen is gone before the next findChild
    // looks for a screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return id;
}

QString TestDeliveryScreen::saveWithOneMoreLine(DeliveryScreen::Mode mode, qint64 invoiceId)
{
    DeliveryScreen &screen = openStored(mode, invoiceId);
    // Read before saving, since a saved stored invoice closes the screen and the tests then expect
    // m_screen to be null.
    const QString caption = screen.windowTitle();
    addLine(screen.workingId(), 1, 100);
    screen.totals();
    screen.payAllInCash();
    screen.acceptChanges();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return caption;
}

void TestDeliveryScreen::newOrderIsStoredInProcess()
{
    DeliveryScreen &screen = openNew();
    QCOMPARE(screen.windowTitle(), u"Generar - Factura (Delivery)"_s);
    const int working = screen.workingId();
    // The new order's lines live under this negative id until it is stored.
    QVERIFY(working < 0);
    addLine(working, 2, 250);
    screen.totals();
    screen.payAllInCash();
    screen.acceptChanges();

    const auto row =
        firstRow(m_folder->db(), u"SELECT ID_FAC, IDN_FAC, EST_FAC, COD_TFC, COD_NCCL, TOT_FAC, "
                                 "HRA_FAC FROM DAT_FAC"_s);
    // On failure the recorded messages are printed, showing why no invoice row was written.
    QVERIFY2(row, qPrintable(m_messages->texts().join(u" | "_s)));
    const qint64 id = row->value(0).toLongLong();
    QCOMPARE(row->value(1).toString(), u"20260310235000"_s);
    QCOMPARE(row->value(2).toString(), u"PR"_s);
    // Delivery orders are stored with COD_TFC 2; the data rows further down use 1 for a table
    // invoice.
    QCOMPARE(row->value(3).toInt(), 2);
    // COD_NCCL points at the pool entry the order took, which must now be marked used.
    QCOMPARE(count(u"SELECT USD_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {row->value(4)}), 1);
    QCOMPARE(Money::fromVariant(row->value(5)), Money::fromDouble(590)); // 500 + 18 %
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = ?"_s, {id}), 1);
    // A stored order keeps no working lines: the working table does not grow.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {id}), 0);
    // The lines kept under the negative working id are cleared too once the order is stored.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {working}), 0);
    QVERIFY(m_folder->logCount(u"Creacion de la Factura con Despacho: 20260310235000"_s) == 1);
    // The screen is ready for the next order at once.
    QVERIFY(m_screen);
    // After a save the screen stays open and starts the next order under a new working id, with no
    // invoice and a zero total.
    QVERIFY(screen.workingId() != working);
    QCOMPARE(screen.invoice().invoiceId, 0);
    QCOMPARE(screen.field(u"txtTotal"_s)->text(), u"0.00"_s);
}

void TestDeliveryScreen::checksRefuseAndWriteNothing_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<bool>("cashCount");
    QTest::addColumn<QString>("message");
    // Each row leaves out one requirement: no lines, no payment, or a cash count already made for
    // the current shift.
    QTest::newRow("no lines") << 0 << true << false
                              << u"No se han Detallado Productos para Registrar"_s;
    QTest::newRow("unpaid") << 1 << false << false
                            << u"Tiene que especificar un Monto de Pago\n\ren Efectivo y/o con "
                               "Tarjeta, que sea \n\rigual o mayor al Total Facturado."_s;
    QTest::newRow("cash count made")
        << 1 << true << true
        << u"No se puede Facturar si se ha hecho un\r\nCuadre de Efectivo en el Turno Actual."_s;
}

void TestDeliveryScreen::checksRefuseAndWriteNothing()
{
    QFETCH(int, lines);
    QFETCH(bool, paid);
    QFETCH(bool, cashCount);
    QFETCH(QString, message);
    DeliveryScreen &screen = openNew();
    for (int i = 0; i < lines; ++i)
        addLine(screen.workingId(), 1, 100);
    screen.totals();
    if (paid)
        screen.payAllInCash();
    if (cashCount) {
        // The count row uses the window's own date, shift and register, the shift the screen
        // checks before invoicing.
        const ShiftContext shift = m_window->workstationShift();
        run(m_folder->db(),
            u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE) VALUES (?, ?, ?, 1)"_s,
            {shift.date, shift.shift, shift.cashRegister});
    }
    screen.acceptChanges();
    QVERIFY2(m_messages->saw(Kind::Error, message), qPrintable(m_messages->texts().join(u'|')));
    // No invoice row and no pool number marked used, so a refusal leaves the database as it was.
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC"_s), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM NCF_CTL WHERE USD_NCF = 1"_s), 0);
}

void TestDeliveryScreen::cancelledOrderLeavesOnlyItsRecord()
{
    DeliveryScreen &screen = openNew();
    const int working = screen.workingId();
    addLine(working, 3, 100);
    screen.totals();
    // The first close is answered no, so close returns false and the screen stays; the second,
    // answered yes, cancels the order.
    m_messages->answers = {false};
    QVERIFY(!screen.close());
    QVERIFY(m_screen);
    m_messages->answers = {true};
    QVERIFY(screen.close());
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC"_s), 0);
    // The cancellation keeps one FAC_CLD record of kind 2 with no table, and one FAC_DTA2 row of
    // COD_TIP 3 holding the three units, while the working lines go.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_CLD WHERE COD_TFC = 2 AND COD_MSS = 0"_s), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA2 WHERE COD_TIP = 3 AND CTD_FAC = 3"_s), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {working}), 0);
}

void TestDeliveryScreen::editedInvoiceStoresItsLinesOnce()
{
    const qint64 id = storedOrder();
    // Marking the stored order FC turns it into an invoice, which is then opened in EditInvoice
    // mode.
    run(m_folder->db(), u"UPDATE DAT_FAC SET EST_FAC = 'FC' WHERE ID_FAC = ?"_s, {id});
    const qint64 oldNumber = count(u"SELECT COD_NCCL FROM DAT_FAC WHERE ID_FAC = ?"_s, {id});
    QCOMPARE(saveWithOneMoreLine(DeliveryScreen::Mode::EditInvoice, id), u"Facturas - Edicion"_s);

    QVERIFY2(!m_screen, qPrintable(m_messages->texts().join(u'|')));
    // The original line plus the added one, with the original not stored twice.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = ?"_s, {id}), 2);
    const qint64 newNumber = count(u"SELECT COD_NCCL FROM DAT_FAC WHERE ID_FAC = ?"_s, {id});
    // An edited invoice takes a new pool number and both stay marked used, unlike
    // orderInProcessGivesBackItsNumber, where the old number goes back to the pool.
    QVERIFY(newNumber != oldNumber);
    QCOMPARE(count(u"SELECT USD_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {oldNumber}), 1);
    QCOMPARE(count(u"SELECT USD_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {newNumber}), 1);
    // The total went up by 118.00: the stored decrease is negative.
    QCOMPARE(Money::fromVariant(
                 scalar(m_folder->db(), u"SELECT VDF_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s, {id})),
             Money::fromDouble(-118));
    // The log entry states the difference with its sign and two decimals.
    QCOMPARE(m_folder->logCount(u"Modificacion de la Factura con Despacho: 20260310235000, con "
                                "un valor de Diferencia de: -118.00"_s),
             1);
}

void TestDeliveryScreen::editStartsFromTheStoredLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("state");
    // kind is written to COD_TFC and state to EST_FAC; only state PR opens in InProcess mode.
    QTest::newRow("a table invoice") << 1 << u"FC"_s;
    QTest::newRow("a delivery invoice") << 2 << u"FC"_s;
    QTest::newRow("an order in process") << 2 << u"PR"_s;
}

// A stored invoice keeps its lines in FAC_DTA only (a table closing removes
// the working ones): opened again, the screen shows them and saving keeps them.
void TestDeliveryScreen::editStartsFromTheStoredLines()
{
    QFETCH(int, kind);
    QFETCH(QString, state);
    const qint64 id = storedOrder();
    // The stored order is reshaped into the kind and state of the current data row.
    run(m_folder->db(), u"UPDATE DAT_FAC SET EST_FAC = ?, COD_TFC = ? WHERE ID_FAC = ?"_s,
        {state, kind, id});
    // A second stored line of 76.00 is added, and the header totals are set by hand to match: 500
    // + 76 = 576, 18 % of that is 103.68, total 679.68.
    run(m_folder->db(),
        u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_USR1, COD_EDM, COD_ZDC) VALUES (?, 2, 'REFRESCO', 1, 76, 76, ' ', 1, 1, 2)"_s,
        {id});
    run(m_folder->db(),
        u"UPDATE DAT_FAC SET STOT_FAC = 576, IMP2_FAC = 103.68, "
        "TOT_FAC = 679.68 WHERE ID_FAC = ?"_s,
        {id});
    // With every working line gone, FAC_DTA is the only place the screen can take the two grid
    // rows from.
    run(m_folder->db(), u"DELETE FROM FAC_DTA12"_s);
    const auto mode =
        state == u"PR"_s ? DeliveryScreen::Mode::InProcess : DeliveryScreen::Mode::EditInvoice;
    DeliveryScreen &screen = openStored(mode, id);
    // Both stored lines appear and the subtotal shows their sum, 576.00.
    QCOMPARE(screen.linesGrid()->rowCount(), 2);
    QCOMPARE(screen.field(u"txtSubTotal"_s)->text(), u"576.00"_s);
    addLine(screen.workingId(), 1, 100);
    screen.totals();
    screen.payAllInCash();
    screen.acceptChanges();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!m_screen, qPrintable(m_messages->texts().join(u'|')));
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = ?"_s, {id}), 3);
    // 576 plus the new 100.00 line gives 676; FAC_DTA then holds the two old lines and the new
    // one.
    QCOMPARE(Money::fromVariant(
                 scalar(m_folder->db(), u"SELECT STOT_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s, {id})),
             Money::fromDouble(676));
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12"_s), 0);
}

void TestDeliveryScreen::cancelledEditLeavesTheInvoiceAsItWas()
{
    const qint64 id = storedOrder();
    run(m_folder->db(), u"UPDATE DAT_FAC SET EST_FAC = 'FC' WHERE ID_FAC = ?"_s, {id});
    // Renders each stored line as product x quantity = value, in FAC_DTA order, so any change to
    // the stored lines gives a different list.
    const auto storedLines = [&] {
        QStringList lines;
        QSqlQuery q = run(m_folder->db(),
                          u"SELECT COD_PDT, CTD_FAC, VAL_FAC FROM FAC_DTA WHERE COD_FAC = ? "
                          "ORDER BY ID_DTA"_s,
                          {id});
        while (q.next())
            lines << q.value(0).toString() + u'x' + q.value(1).toString() + u'=' +
                         Money::fromVariant(q.value(2)).toPlainString();
        return lines;
    };
    const QStringList before = storedLines();
    // FAC_DTA2 row count before the edit, to prove the removal logged during the edit is taken
    // back.
    const qint64 logged = count(u"SELECT COUNT(*) FROM FAC_DTA2"_s);
    DeliveryScreen &screen = openStored(DeliveryScreen::Mode::EditInvoice, id);
    const int working = screen.workingId();
    screen.moveToLine(0);
    screen.removeUnit(); // 2 -> 1, logged as a removal
    addLine(working, 1, 100);
    screen.totals();
    // The removal is written to FAC_DTA2 at once, before any save.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA2"_s), logged + 1);
    // Closing without saving must undo both steps: the stored lines read the same, the logged
    // removal is gone and no working lines remain.
    QVERIFY(screen.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(storedLines(), before);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA2"_s), logged);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12"_s), 0);
}

void TestDeliveryScreen::cardTypedBeforeTheNumberIsStored()
{
    DeliveryScreen &screen = openNew();
    addLine(screen.workingId(), 1, 100);
    screen.totals();
    QLineEdit *card = screen.findChild<QLineEdit *>(u"txtNoTarjeta"_s);
    QLineEdit *expiry = screen.findChild<QLineEdit *>(u"txtFchVenTarj"_s);
    card->setFocus();
    // Both card fields are filled by key clicks before payAllByCard, so the typed details must
    // survive the payment step and reach the stored invoice.
    QTest::keyClicks(card, u"4111111111111234"_s);
    QTest::keyClicks(expiry, u"1228"_s);
    screen.payAllByCard();
    screen.acceptChanges();
    const auto row = firstRow(m_folder->db(), u"SELECT NTR_FAC, FTR_FAC FROM DAT_FAC"_s);
    QVERIFY2(row, qPrintable(m_messages->texts().join(u'|')));
    // Only the last four digits are stored, the rest masked; the expiry typed as 1228 is stored as
    // 12-28.
    QCOMPARE(row->value(0).toString(), u"****-****-****-1234"_s);
    QCOMPARE(row->value(1).toString(), u"12-28"_s);
}

// A supervisor's edit of a stored invoice does not survive a user change.
void TestDeliveryScreen::editIsNotHandedToTheNextUser()
{
    const qint64 id = storedOrder();
    run(m_folder->db(), u"UPDATE DAT_FAC SET EST_FAC = 'FC' WHERE ID_FAC = ?"_s, {id});
    openStored(DeliveryScreen::Mode::EditInvoice, id);
    const int waiter = m_folder->addUser(u"MESERO"_s, u"Clave.Mesero1"_s, 6);
    // Deferred deletes are run after the logout and again after the login, so a screen closed by
    // either one is destroyed before the check.
    m_window->changeUser();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window->logIn(*UserAccounts::byId(m_folder->db(), waiter));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_screen);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12"_s), 0);
}

void TestDeliveryScreen::newOrderWaitsForItsOwnUser()
{
    DeliveryScreen &screen = openNew();
    const int working = screen.workingId();
    addLine(working, 2, 100);
    screen.totals();
    // The same cashier comes back: the order is there, usable again.
    m_window->changeUser();
    QVERIFY(m_screen);
    // While nobody is logged in, the screen stays but is disabled; the same cashier logging back
    // in enables it with its lines.
    QVERIFY(!m_screen->isEnabled());
    m_window->logIn(*UserAccounts::byId(m_folder->db(), m_user));
    QVERIFY(m_screen);
    QVERIFY(m_screen->isEnabled());
    // Someone else logs in: the order is cancelled on the record under the
    // cashier who took it, never handed over, and nobody is asked.
    const int other = m_folder->addUser(u"OTRO"_s, u"Clave.Otro12"_s, 1);
    m_window->changeUser();
    m_messages->clear();
    // A different user logging in cancels the order without any question, recording it under
    // m_user, and removes its working lines.
    m_window->logIn(*UserAccounts::byId(m_folder->db(), other));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_screen);
    QVERIFY(
        !m_messages->saw(Kind::Confirmation, u"Esta seguro que quiere Cancelar esta Factura?"_s));
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_CLD WHERE COD_TFC = 2 AND COD_USR = ?"_s, {m_user}),
             1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {working}), 0);
}

void TestDeliveryScreen::orderInProcessGivesBackItsNumber()
{
    const qint64 id = storedOrder();
    const qint64 oldNumber = count(u"SELECT COD_NCCL FROM DAT_FAC WHERE ID_FAC = ?"_s, {id});
    QCOMPARE(saveWithOneMoreLine(DeliveryScreen::Mode::InProcess, id),
             u"Facturas - Delivery (En Proceso)"_s);

    QVERIFY2(!m_screen, qPrintable(m_messages->texts().join(u'|')));
    // EST_FAC = 'PR' is evaluated by SQL, which returns 1 when true, so the order is still in
    // process after the save.
    QCOMPARE(count(u"SELECT EST_FAC = 'PR' FROM DAT_FAC WHERE ID_FAC = ?"_s, {id}), 1);
    // It took a new number and gave the one it held back to the pool.
    const qint64 newNumber = count(u"SELECT COD_NCCL FROM DAT_FAC WHERE ID_FAC = ?"_s, {id});
    QVERIFY(newNumber != oldNumber);
    // The old number is marked unused (0) again and the new one used.
    QCOMPARE(count(u"SELECT USD_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {oldNumber}), 0);
    QCOMPARE(count(u"SELECT USD_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {newNumber}), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = ?"_s, {id}), 2);
    // Every stored line has COD_ZDC 0, although addLine writes its working lines with 2.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = ? AND COD_ZDC <> 0"_s, {id}), 0);
}

void TestDeliveryScreen::orderDispatchedElsewhereIsNotOverwritten()
{
    const qint64 id = storedOrder();
    DeliveryScreen &screen = openStored(DeliveryScreen::Mode::InProcess, id);
    addLine(screen.workingId(), 1, 100);
    screen.totals();
    screen.payAllInCash();
    // Another station dispatches it meanwhile.
    const QSqlDatabase other = m_folder->db();
    run(other, u"UPDATE DAT_FAC SET EST_FAC = 'FC', COD_EDM = COD_EDM + 1 WHERE ID_FAC = ?"_s,
        {id});
    screen.acceptChanges();

    // The save is refused with a message naming the other station; the single stored line, the one
    // used number and state FC are left as they were.
    QVERIFY(m_messages->texts().join(u'|').contains(u"despachada en otra estacion"_s));
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = ?"_s, {id}), 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM NCF_CTL WHERE USD_NCF = 1"_s), 1);
    QCOMPARE(count(u"SELECT EST_FAC = 'FC' FROM DAT_FAC WHERE ID_FAC = ?"_s, {id}), 1);
}

void TestDeliveryScreen::phoneSearch()
{
    DeliveryScreen &screen = openNew();
    QLineEdit *phone = screen.field(u"mskTelefono"_s);
    // Ten plain digits must match the customer stored as (809)555-1234 and load its id and
    // address.
    phone->setText(u"8095551234"_s);
    screen.findCustomerByPhone();
    QCOMPARE(screen.invoice().party.customer, 7);
    QCOMPARE(screen.invoice().party.address, u"CALLE 7"_s);

    // An unknown number offers to add a customer; answered no, customer 7 stays on the order.
    m_messages->answers = {false};
    phone->setText(u"8090000000"_s);
    screen.findCustomerByPhone();
    QVERIFY(m_messages->saw(Kind::Confirmation, u"El Cliente no existe desea Agregarlo?"_s));
    QCOMPARE(screen.invoice().party.customer, 7);

    // Only the mask: nothing to search, nothing asked.
    m_messages->clear();
    // An empty field leaves only the mask, so there is nothing to search and no message is shown.
    phone->clear();
    screen.findCustomerByPhone();
    QVERIFY(m_messages->shown.isEmpty());
}

void TestDeliveryScreen::customerAddedFromTheOrderLandsOnIt()
{
    int origin = 0;
    QString phone;
    std::function<void(int)> saved;
    // Replaces the customer editor with a hook that records where it was opened from, the phone it
    // received and the callback that reports the saved id.
    m_window->setPartyForms({.addCustomer = [&](SalesMainWindow &, QWidget *, int from,
                                                const QString &typed, std::function<void(int)> s) {
        origin = from;
        phone = typed;
        saved = std::move(s);
    }});
    DeliveryScreen &screen = openNew();
    m_messages->answers = {true};
    screen.field(u"mskTelefono"_s)->setText(u"8297770000"_s);
    screen.findCustomerByPhone();
    // The delivery screen passes origin 2 and the phone already formatted as it is stored.
    QCOMPARE(origin, 2);
    QCOMPARE(phone, u"(829)777-0000"_s);
    QVERIFY(saved);
    // The customer editor stores the new customer and hands its id back.
    run(m_folder->db(), u"INSERT INTO DAT_CLT (ID_CLT, NOM_CLT, TL1_CLT, DIR_CLT, SUB_CLT) "
                        "VALUES (8, 'LUIS DIAZ', '(829)777-0000', 'CALLE 8', 0)"_s);
    run(m_folder->db(), u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, IMP_CLT, CPD_CLT) "
                        "VALUES (8, 'LUIS DIAZ', 1, 1)"_s);
    // Calling back with the new id, as the editor would after storing the customer, must load that
    // customer's id, name and address onto the order.
    saved(8);
    QCOMPARE(screen.invoice().party.customer, 8);
    QCOMPARE(screen.invoice().party.address, u"CALLE 8"_s);
    QCOMPARE(screen.invoice().party.customerName, u"LUIS DIAZ"_s);
}

QTEST_MAIN(TestDeliveryScreen)
#include "tst_delivery_screen.moc"
