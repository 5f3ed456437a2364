/*
 * Tests LocalAccountScreen, the screen for one account of a table, with a fresh program folder per
 * test. init sets 18 % tax and a 10 % first surcharge named LEY, and creates table SALON 1 with
 * account A. It then logs a cashier in and claims that account through AccountStore under working
 * id -7070, the id addLine writes lines under. open builds the screen from the claimed row. Tests
 * then call its public handlers, switch the user group through USG_Act, and check the grid, the
 * totals fields and the DAT_FAC2 state. That state is TB while claimed, PR once left pending and
 * FC once cancelled.
 */
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"
#include "invoice/LocalAccountScreen.h"
#include "tables/AccountStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

const QDate Day(2026, 3, 10);
// Table 1, account 0: the DAT_MSS and DAT_FAC2 rows inserted by init.
const AccountKey Account{.table = 1, .account = 0};

} // namespace

class TestLocalAccount : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void totalsFromTheLines();
    void typedPaymentsAndShortcuts();
    void badPaymentIsRefused();
    void currencyConvertsTheLines();
    void removingUnits();
    void locksDecideWhoMayModify_data();
    void locksDecideWhoMayModify();
    void pendingSaveKeepsTheLines();
    void pendingRefusedAfterACashCount();
    void staleSaveIsRefused();
    void cancelRecordsAndFreesTheAccount();
    void cancelAnsweredNoStaysOpen();
    void leaveAsPendingOnLogout();
    void logoutLeavesTheAccountPending();
    void creditReceiptFindsTheCompany();
    void documentTypeMasksTheDocument();
    void invoicingIsTheCashiers_data();
    void invoicingIsTheCashiers();
    void standardCommentShowsItsName();
    void secondSurchargeIsShown();

private:
    LocalAccountScreen &open();
    void addLine(const QString &name, int quantity, double price);
    QString text(const QString &field) const { return m_screen->field(field)->text(); }
    QString state() const;

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<SalesMainWindow> m_window;
    std::unique_ptr<RecordingResponder> m_messages;
    QPointer<LocalAccountScreen> m_screen;
    // Row returned by the claim in init; open needs it to build the screen for the claimed
    // account.
    AccountRow m_claimed;
};

void TestLocalAccount::init()
{
    Clock::setFixed(QDateTime(Day, QTime(20, 0)));
    Random::seed(3);
    m_folder = std::make_unique<ProgramFolder>();
    if (!m_folder->unavailable().isEmpty())
        QSKIP(qPrintable(m_folder->unavailable()));
    m_messages = std::make_unique<RecordingResponder>();
    const QSqlDatabase db = m_folder->db();
    // VDF1_PMT 10 gives a first surcharge of 10 % of the subtotal, e.g. 1,000.00 gives 100.00 in
    // totalsFromTheLines.
    run(db, u"UPDATE DAT_PMT SET IMP_PMT = 18, NOM1_PMT = 'LEY', COD_TIP1 = 2, COD_OPR1 = 1, "
            "VDF1_PMT = 10, MDF1_PMT = 0, VDF2_PMT = 0, TUS_PMT = 50, TEU_PMT = 60"_s);
    run(db, u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, APL_MSS, PDP_MSS, POS_MSS) "
            "VALUES (1, 'SALON 1', 1, 0, 1)"_s);
    run(db, u"INSERT INTO DAT_FAC2 (ID_FAC, COD_MSS, COD_CTA, EST_FAC, NOM_TEMP, NOM_ORG, "
            "COD_EDM) VALUES (0, 1, 0, 'FC', 'Cuenta A', 'Cuenta A', 0)"_s);
    const int id = m_folder->addUser(u"CAJERO"_s, u"Clave.Cajero1"_s, 1);
    m_window = std::make_unique<SalesMainWindow>();
    m_window->setTerminateHandler([] {});
    QVERIFY(m_window->startUp(m_folder->wdir(), {}));
    m_window->logIn(*UserAccounts::byId(db, id));
    // The claim must report Claimed, otherwise init fails below; its row and working id are what
    // every screen opens with.
    const auto claim = AccountStore::claim(db, Account,
                                           {.userId = id,
                                            .userGroup = 1,
                                            .workingId = -7070,
                                            .changeStamp = 41,
                                            .workingDate = Day,
                                            .shift = 1,
                                            .cashRegister = 1,
                                            .now = u"08:00:00 PM"_s});
    QCOMPARE(claim.outcome, AccountStore::ClaimOutcome::Claimed);
    m_claimed = claim.row;
}

void TestLocalAccount::cleanup()
{
    // Deleting through the QPointer does nothing when the screen already destroyed itself, because
    // the pointer is then null.
    delete m_screen;
    m_window.reset();
    m_messages.reset();
    m_folder.reset();
    Clock::reset();
}

LocalAccountScreen &TestLocalAccount::open()
{
    m_screen = new LocalAccountScreen(m_window.get(), Account, m_claimed,
                                      u"Generar - Factura (Local) - SALON 1 - Cuenta A"_s);
    // start can refuse; qFatal stops the run because no test can go on without the screen.
    if (!m_screen->start())
        qFatal("the account screen did not start");
    m_messages->clear();
    return *m_screen;
}

void TestLocalAccount::addLine(const QString &name, int quantity, double price)
{
    const Money unit = Money::fromDouble(price);
    run(m_folder->db(),
        u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_CMT, EDP_FAC, EDI_FAC, COD_USR1, COD_USR2, COD_EDM) "
        "VALUES (-7070, 1, ?, ?, ?, ?, ' ', 0, 0, 0, 1, 0, 1)"_s,
        {name, quantity, unit.toVariant(), (unit * quantity).toVariant()});
}

QString TestLocalAccount::state() const
{
    // EST_FAC of the one account row, read fresh from the database.
    return scalar(m_folder->db(),
                  u"SELECT EST_FAC FROM DAT_FAC2 WHERE COD_MSS = 1 AND COD_CTA = 0"_s)
        .toString();
}

void TestLocalAccount::totalsFromTheLines()
{
    addLine(u"PICA POLLO"_s, 2, 400);
    addLine(u"REFRESCO"_s, 4, 50);
    LocalAccountScreen &screen = open();
    screen.totals();
    // 1,000.00 + 10 % service + 18 % tax on the goods only.
    QCOMPARE(text(u"txtSubTotal"_s), u"1,000.00"_s);
    QCOMPARE(text(u"txtParametro1"_s), u"100.00"_s);
    QCOMPARE(text(u"txtITBIS2"_s), u"180.00"_s);
    QCOMPARE(text(u"txtTotal"_s), u"1,280.00"_s);
    // Nothing is paid yet, so the change shows the whole total as negative.
    QCOMPARE(text(u"txtDevuelta"_s), u"-1,280.00"_s);
    QCOMPARE(screen.linesGrid()->rowCount(), 2);
    QCOMPARE(screen.linesGrid()->item(0, 1)->text(), u"PICA POLLO"_s);
}

void TestLocalAccount::typedPaymentsAndShortcuts()
{
    addLine(u"PICA POLLO"_s, 1, 100);
    LocalAccountScreen &screen = open();
    screen.field(u"txtPagoenEfectivo"_s)->setText(u"100"_s);
    screen.field(u"txtPagoconTarjeta"_s)->setText(u"50.5"_s);
    // Both typed fields are read: 100 + 50.5 = 150.50 against a total of 128.00 (100 + 10
    // surcharge + 18 tax) leaves 22.50 change.
    screen.paymentEdited();
    QCOMPARE(text(u"txtTotal"_s), u"128.00"_s);
    QCOMPARE(text(u"txtDevuelta"_s), u"22.50"_s);
    // Each shortcut puts the whole total in one payment and zeroes the other.
    screen.payAllByCard();
    QCOMPARE(text(u"txtPagoconTarjeta"_s), u"128.00"_s);
    QCOMPARE(text(u"txtPagoenEfectivo"_s), u"0.00"_s);
    QCOMPARE(text(u"txtDevuelta"_s), u"0.00"_s);
    screen.payAllInCash();
    QCOMPARE(text(u"txtPagoenEfectivo"_s), u"128.00"_s);
    QCOMPARE(text(u"txtPagoconTarjeta"_s), u"0.00"_s);
}

void TestLocalAccount::badPaymentIsRefused()
{
    addLine(u"PICA POLLO"_s, 1, 100);
    LocalAccountScreen &screen = open();
    screen.payAllInCash();
    screen.field(u"txtPagoenEfectivo"_s)->setText(u"cien"_s);
    // Text that is no number gives exactly one warning, and the field shows the stored cash again.
    screen.paymentEdited();
    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown[0].first, Messages::Kind::Warning);
    QCOMPARE(text(u"txtPagoenEfectivo"_s), u"128.00"_s); // what is stored shows again
    screen.field(u"txtPagoenEfectivo"_s)->setText(u"-5"_s);
    // A negative amount is not stored: the account's cash remains 128.00.
    screen.paymentEdited();
    QCOMPARE(screen.account().cash, Money::fromDouble(128));
}

void TestLocalAccount::currencyConvertsTheLines()
{
    addLine(u"PICA POLLO"_s, 2, 100);
    LocalAccountScreen &screen = open();
    // Currency 2 divides every shown figure by 50 here: 100.00 per unit shows as 2.00 and the
    // 200.00 subtotal as 4.00; choosing 1 again restores 200.00.
    screen.changeCurrency(2);
    QCOMPARE(screen.linesGrid()->item(0, 2)->text(), u"2.00"_s);
    QCOMPARE(text(u"txtSubTotal"_s), u"4.00"_s);
    screen.changeCurrency(2); // the same currency: nothing
    QCOMPARE(text(u"txtSubTotal"_s), u"4.00"_s);
    screen.changeCurrency(1);
    QCOMPARE(text(u"txtSubTotal"_s), u"200.00"_s);
}

void TestLocalAccount::locksDecideWhoMayModify_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("billPrinted");
    QTest::addColumn<bool>("orderSent");
    QTest::addColumn<QString>("message"); // empty: the line editor opens
    const QString ask = u"No puede MODIFICAR los Productos.\r\nDesea Desbloquerla, para "
                        "MODIFICAR mas Productos?"_s;
    QTest::newRow("open account") << 4 << false << false << QString();
    QTest::newRow("group 5 after a kitchen ticket") << 5 << false << true << QString();
    QTest::newRow("group 4 after a kitchen ticket") << 4 << false << true << ask;
    QTest::newRow("group 5 after a pre-bill") << 5 << true << false << ask;
    QTest::newRow("group 6, never")
        << 6 << false << false << u"No tiene autorizacion para realizar esta TAREA."_s;
}

void TestLocalAccount::locksDecideWhoMayModify()
{
    QFETCH(int, group);
    QFETCH(bool, billPrinted);
    QFETCH(bool, orderSent);
    QFETCH(QString, message);
    // billPrinted goes to EDI_FAC and orderSent to EDI2_FAC of the claimed row, set before the
    // screen opens so it reads them.
    run(m_folder->db(), u"UPDATE DAT_FAC2 SET EDI_FAC = ?, EDI2_FAC = ? WHERE ID_FAC2 = ?"_s,
        {int(billPrinted), int(orderSent), m_claimed.rowId});
    addLine(u"PICA POLLO"_s, 1, 400);
    LocalAccountScreen &screen = open();
    screen.totals();
    m_window->USG_Act = group;
    // A false declines any offer to unlock, so a refused case ends with its one message.
    m_messages->answers = {false};
    QString opened;
    // The zero timer fires inside the line editor's modal loop, records its object name and closes
    // it; if no modal opens, it fires during processEvents below and leaves opened empty.
    QTimer::singleShot(0, this, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->close();
        }
    });
    screen.modifyLine();
    QCoreApplication::processEvents();
    if (message.isEmpty()) {
        QCOMPARE(opened, u"TfrmTeP_FAC4"_s);
        QVERIFY(m_messages->shown.isEmpty());
    } else {
        QVERIFY(opened.isEmpty());
        QCOMPARE(m_messages->texts(), QStringList{message});
    }
}

void TestLocalAccount::removingUnits()
{
    addLine(u"PICA POLLO"_s, 2, 100);
    LocalAccountScreen &screen = open();
    // The first removal lowers 2 units to 1 without a question; removing the last unit asks first,
    // and a no keeps the row.
    screen.removeUnit();
    QCOMPARE(screen.linesGrid()->item(0, 0)->text(), u"1"_s);
    QCOMPARE(text(u"txtSubTotal"_s), u"100.00"_s);
    m_messages->answers = {false};
    screen.removeUnit();
    QCOMPARE(m_messages->texts().last(),
             u"Esta seguro que quiere eleminar este Producto?\r\nPICA POLLO"_s);
    QCOMPARE(screen.linesGrid()->rowCount(), 1);
    m_messages->answers = {true};
    screen.removeUnit();
    QCOMPARE(screen.linesGrid()->rowCount(), 0);
    // Deleting the product is logged once, and FAC_DTA2 holds two COD_TIP 1 rows, one per removed
    // unit.
    QCOMPARE(m_folder->logCount(u"Eliminacion de Producto"_s), 1);
    QCOMPARE(scalar(m_folder->db(), u"SELECT COUNT(*) FROM FAC_DTA2 WHERE COD_TIP = 1"_s).toInt(),
             2);
    // With no rows left the removal is refused with an error.
    screen.removeUnit();
    QVERIFY(m_messages->saw(Messages::Kind::Error, u"No hay Productos para REMOVER"_s));
}

void TestLocalAccount::pendingSaveKeepsTheLines()
{
    addLine(u"PICA POLLO"_s, 2, 100);
    LocalAccountScreen &screen = open();
    screen.field(u"txtnombre_cuenta"_s)->setText(u"familia perez"_s);
    screen.acceptChanges();
    // QTRY_VERIFY spins the event loop until the screen is deleted, which happens after a
    // successful pending save.
    QTRY_VERIFY(!m_screen);
    const auto row =
        firstRow(m_folder->db(), u"SELECT EST_FAC, EST2_FAC, NOM_TEMP, TOT_FAC, ID_FAC, COD_USR2 "
                                 "FROM DAT_FAC2 WHERE COD_MSS = 1 AND COD_CTA = 0"_s);
    QCOMPARE(row->value(0).toString(), u"PR"_s);
    QCOMPARE(row->value(1).toInt(), 1);
    // The account name is stored upper-cased; the total is 200 + 20 + 36 = 256.00, and the row
    // keeps working id -7070 and its working line.
    QCOMPARE(row->value(2).toString(), u"FAMILIA PEREZ"_s);
    QCOMPARE(Money::fromVariant(row->value(3)), Money::fromDouble(256));
    QCOMPARE(row->value(4).toInt(), -7070);
    // Taking an account is no modification of an invoice.
    QCOMPARE(row->value(5).toInt(), 0);
    QCOMPARE(
        scalar(m_folder->db(), u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -7070"_s).toInt(),
        1);
}

void TestLocalAccount::pendingRefusedAfterACashCount()
{
    // A separately named connection to the local SIS_BD_LPM.db file moves the workstation to the
    // date, shift and register of the cash count inserted below.
    QSqlDatabase lpm = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"local_test_lpm"_s);
    lpm.setDatabaseName(m_folder->wdir() + u"/Datos/BD/SIS_BD_LPM.db"_s);
    QVERIFY(lpm.open());
    run(lpm, u"UPDATE DAT_LPM SET FCH_TRN = ?, COD_TRN = 1, COD_CJA = 1"_s, {Day});
    lpm.close();
    // The handle is dropped before removeDatabase, which Qt expects once no QSqlDatabase object
    // still uses the connection.
    lpm = {};
    QSqlDatabase::removeDatabase(u"local_test_lpm"_s);
    run(m_folder->db(),
        u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE) VALUES (?, 1, 1, 1)"_s, {Day});
    LocalAccountScreen &screen = open();
    screen.acceptChanges();
    QVERIFY(m_screen);
    QVERIFY(m_messages->texts().join(u'|').contains(u"No se puede dejar Facturas pendientes"_s));
    // The pending save is refused: the screen stays open and the account remains TB.
    QCOMPARE(state(), u"TB"_s);
}

void TestLocalAccount::staleSaveIsRefused()
{
    LocalAccountScreen &screen = open();
    // Another station released the table and reopened the account meanwhile.
    run(m_folder->db(), u"UPDATE DAT_FAC2 SET COD_EDM = 999, NOM_TEMP = 'OTRA' "
                        "WHERE COD_MSS = 1 AND COD_CTA = 0"_s);
    // The changed COD_EDM makes the save fail with an error, and the other station's name OTRA is
    // left in place.
    screen.acceptChanges();
    QVERIFY(m_messages->saw(Messages::Kind::Error,
                            u"Esta cuenta ya esta abierta, se procedera a cerrar"_s));
    QCOMPARE(
        scalar(m_folder->db(), u"SELECT NOM_TEMP FROM DAT_FAC2 WHERE COD_MSS = 1 AND COD_CTA = 0"_s)
            .toString(),
        u"OTRA"_s);
}

void TestLocalAccount::cancelRecordsAndFreesTheAccount()
{
    addLine(u"PICA POLLO"_s, 2, 100);
    LocalAccountScreen &screen = open();
    screen.removeUnit(); // a unit removed before the cancel is re-keyed with it
    m_messages->answers = {true};
    screen.cancelAccount();
    QTRY_VERIFY(!m_screen);
    QCOMPARE(m_messages->texts(), QStringList{u"Esta seguro que quiere Cancelar esta Factura?"_s});
    QCOMPARE(state(), u"FC"_s);
    const QSqlDatabase db = m_folder->db();
    const auto cancelled =
        firstRow(db, u"SELECT ID_FCC, COD_MSS, COD_CTA, COD_TFC, TOT_FAC FROM FAC_CLD"_s);
    QVERIFY(cancelled);
    QCOMPARE(cancelled->value(1).toInt(), 1);
    QCOMPARE(cancelled->value(3).toInt(), 1);
    // After the earlier removal one unit is left: 100 + 10 + 18 = 128.00; the record carries table
    // 1 and kind 1.
    QCOMPARE(Money::fromVariant(cancelled->value(4)), Money::fromDouble(128));
    const int id = cancelled->value(0).toInt();
    // Under the FAC_CLD id there is one COD_TIP 3 row and one COD_TIP 2 row, the latter the unit
    // removed before the cancel.
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM FAC_DTA2 WHERE COD_FAC = ? AND COD_TIP = 3"_s, {id})
                 .toInt(),
             1);
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM FAC_DTA2 WHERE COD_FAC = ? AND COD_TIP = 2"_s, {id})
                 .toInt(),
             1);
    // The claimed account's working lines are deleted by the cancel.
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -7070"_s).toInt(), 0);
    QCOMPARE(m_folder->logCount(u"Cancelacion de Factura, con un valor de: 128.00"_s), 1);
}

void TestLocalAccount::cancelAnsweredNoStaysOpen()
{
    addLine(u"PICA POLLO"_s, 1, 100);
    LocalAccountScreen &screen = open();
    m_messages->answers = {false};
    screen.cancelAccount();
    QVERIFY(m_screen);
    // Declining keeps the account TB and writes no cancellation record.
    QCOMPARE(state(), u"TB"_s);
    QCOMPARE(scalar(m_folder->db(), u"SELECT COUNT(*) FROM FAC_CLD"_s).toInt(), 0);
}

void TestLocalAccount::leaveAsPendingOnLogout()
{
    addLine(u"PICA POLLO"_s, 1, 100);
    LocalAccountScreen &screen = open();
    // Leaving as pending asks nothing and closes the screen with the account set to PR.
    screen.leaveAsPending();
    QTRY_VERIFY(!m_screen);
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(state(), u"PR"_s);
}

void TestLocalAccount::logoutLeavesTheAccountPending()
{
    addLine(u"PICA POLLO"_s, 1, 100);
    LocalAccountScreen &screen = open();
    // The screen is handed to the window before the logout, which must then leave the account
    // pending without a question and keep its working line.
    m_window->openTied(nullptr, &screen);
    // Inactivity reaches the same logout.
    m_window->changeUser();
    QTRY_VERIFY(!m_screen);
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(state(), u"PR"_s);
    QCOMPARE(
        scalar(m_folder->db(), u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -7070"_s).toInt(),
        1);
}

void TestLocalAccount::creditReceiptFindsTheCompany()
{
    run(m_folder->db(), u"INSERT INTO DAT_CCMP (NOM_CCMP, COD_TDCL, DCL_CCMP) "
                        "VALUES ('CONSTRUCTORA SRL', 1, '130-12345-5')"_s);
    LocalAccountScreen &screen = open();
    // Receipt type 2 makes the document field editable.
    screen.applyReceiptType(2);
    QCOMPARE(screen.account().party.receiptType, 2);
    QVERIFY(!screen.field(u"mskDocumento"_s)->isReadOnly());
    screen.field(u"mskDocumento"_s)->setText(u"130123455"_s);
    screen.findCompany();
    // A match shows nothing and stores the company's id and its hyphenated document on the
    // account.
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(screen.account().party.company > 0);
    QCOMPARE(screen.account().party.document, u"130-12345-5"_s);
}

void TestLocalAccount::documentTypeMasksTheDocument()
{
    LocalAccountScreen &screen = open();
    QLineEdit *document = screen.field(u"mskDocumento"_s);
    screen.documentTypeChosen(1);
    QCOMPARE(document->inputMask(), u"999-99999-9;_"_s);
    // Choosing a type resets the stored document to that mask's blank text.
    QCOMPARE(screen.account().party.document, u"   -     - "_s);
    document->setText(u"101000001"_s);
    screen.documentTypeChosen(1);
    // Choosing the same type again reformats the digits already typed into the mask rather than
    // clearing them.
    QCOMPARE(document->text(), u"101-00000-1"_s);
    screen.documentTypeChosen(2);
    QCOMPARE(document->inputMask(), u"999-9999999-9;_"_s);
    QCOMPARE(screen.account().party.document, u"   -       - "_s);
    screen.documentTypeChosen(0);
    // Type 0 removes the mask entirely.
    QVERIFY(document->inputMask().isEmpty());
}

void TestLocalAccount::invoicingIsTheCashiers_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("preBillOffered");
    QTest::addColumn<bool>("mayInvoice");
    QTest::addColumn<bool>("mayPrintBill");
    QTest::newRow("cashier, pre-bill offered") << 4 << true << true << true;
    QTest::newRow("cashier, no pre-bill") << 1 << false << true << false;
    QTest::newRow("waiter") << 5 << true << false << false;
    QTest::newRow("waiter of group 6") << 6 << true << false << false;
}

void TestLocalAccount::invoicingIsTheCashiers()
{
    QFETCH(int, group);
    QFETCH(bool, preBillOffered);
    QFETCH(bool, mayInvoice);
    QFETCH(bool, mayPrintBill);
    run(m_folder->db(), u"UPDATE DAT_PMT SET EPI_PMT = ?"_s, {preBillOffered ? 1 : 0});
    // One unused number in a separate series, so a permitted invoice can be issued.
    run(m_folder->db(), u"INSERT INTO DAT_NCF (ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, "
                        "MIN_NCF, COD_EDM) VALUES (9, 'A010010010200000001', 1, 1, 0, 0, 0)"_s);
    run(m_folder->db(), u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) "
                        "VALUES (9, 'A010010010200000001', 0, 0)"_s);
    // Set before open because the buttons' enabled state is checked straight after the screen
    // starts.
    m_window->USG_Act = group;
    addLine(u"PICA POLLO"_s, 1, 100);
    LocalAccountScreen &screen = open();
    QCOMPARE(screen.findChild<QPushButton *>(u"cmdFacturar"_s)->isEnabled(), mayInvoice);
    QCOMPARE(screen.findChild<QPushButton *>(u"cmdImprimir"_s)->isEnabled(), mayPrintBill);
    // The handlers refuse too, whatever calls them.
    screen.payAllInCash();
    screen.printBill();
    screen.closeAsInvoice();
    const int refusals =
        int(m_messages->texts().count(u"No tiene autorizacion para realizar esta TAREA."_s));
    // One refusal per denied action: groups 5 and 6 get two, the cashier without a pre-bill gets
    // one for the bill; only a permitted invoice writes a DAT_FAC row.
    QCOMPARE(refusals, (mayInvoice ? 0 : 1) + (mayPrintBill ? 0 : 1));
    QCOMPARE(scalar(m_folder->db(), u"SELECT COUNT(*) FROM DAT_FAC"_s).toInt(), mayInvoice ? 1 : 0);
}

void TestLocalAccount::standardCommentShowsItsName()
{
    run(m_folder->db(), u"INSERT INTO DAT_CMT (ID_CMT, NOM_CMT) VALUES (4, 'SIN CEBOLLA')"_s);
    addLine(u"PICA POLLO"_s, 1, 100);
    run(m_folder->db(), u"UPDATE FAC_DTA12 SET COD_CMT = 4 WHERE COD_FAC = -7070"_s);
    LocalAccountScreen &screen = open();
    // Grid column 5 shows the comment's name from DAT_CMT, not its code 4.
    QCOMPARE(screen.linesGrid()->item(0, 5)->text(), u"SIN CEBOLLA"_s);
}

void TestLocalAccount::secondSurchargeIsShown()
{
    run(m_folder->db(), u"UPDATE DAT_PMT SET NOM2_PMT = 'DELIVERY', COD_TIP2 = 1, COD_OPR2 = 1"_s);
    // PMT2_FAC 50 stored on the account must show as 50.00 in txtParametro2, with that field
    // visible.
    run(m_folder->db(), u"UPDATE DAT_FAC2 SET PMT2_FAC = 50 WHERE COD_MSS = 1 AND COD_CTA = 0"_s);
    addLine(u"PICA POLLO"_s, 1, 100);
    LocalAccountScreen &screen = open();
    screen.totals();
    QCOMPARE(text(u"txtParametro2"_s), u"50.00"_s);
    QVERIFY(screen.field(u"txtParametro2"_s)->isVisibleTo(&screen));
}

QTEST_MAIN(TestLocalAccount)
#include "tst_local_account.moc"
