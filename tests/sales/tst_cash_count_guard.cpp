/*
 * Tests the guard that keeps sales and cash counts of one shift apart. It runs against the shared
 * test database plus a local SQLite file whose DAT_LPM row gives the workstation shift 1, register
 * 2, on Day. initTestCase builds the demo schema and that file once. init then empties counts,
 * invoices and lines, frees every receipt number and resets the table accounts before each test.
 * The tests check which DAT_CDE rows block sales, why a new count is refused, and that an order
 * save and a count start serialise. In that last pair, the one started second, run against a
 * HeldTransaction, waits and then sees the first one's row. TableClosing must repeat the count and
 * rights checks inside its own transaction.
 */
#include "HeldTransaction.h"
#include "TestDatabase.h"

#include "frame/Db.h"
#include "invoicing/DeliverySaving.h"
#include "invoicing/SaleGuards.h"
#include "invoicing/TableClosing.h"
#include "schema/Initializer.h"
#include "session/CashCountGuard.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Registers both enums as metatypes so they can be QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(quendra::CashCountGuard::Refusal)
Q_DECLARE_METATYPE(quendra::invoicing::TableClosing::Outcome)

namespace {

// The same date as the workstation's DAT_LPM row, so counts and orders made on Day fall in its
// shift.
const QDate Day(2026, 3, 10);

} // namespace

class TestCashCountGuard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void guardMatchesDateShiftAndRegister_data();
    void guardMatchesDateShiftAndRegister();
    void tableSalesOfRegisterThree();
    void newCountRefusals_data();
    void newCountRefusals();
    void secondStationCannotCountTheSameShift();
    void countBeingCountedStopsSalesOnly();
    void saleWaitsForACountBeingStarted();
    void countWaitsForAnOrderBeingStored();
    void closingRechecksTheCountAndTheRight_data();
    void closingRechecksTheCountAndTheRight();

private:
    std::unique_ptr<test::TestDatabase> m_db;
    QSqlDatabase m_local;
    QTemporaryDir m_dir;

    // A new delivery order of register 2, shift 1, with one line of 100.00.
    invoicing::InvoiceHeader newOrder(int *workingId);
    // The held half of saleWaitsForACountBeingStarted. It first updates DAT_TRN row 1 without
    // changing it, so the open transaction holds a write on that row. Then it inserts a count for
    // Day, shift 1, register 2 in state 2.
    QList<QPair<QString, QVariantList>> countStarting() const
    {
        return {{u"UPDATE DAT_TRN SET COD_EDM = COD_EDM WHERE ID_TRN = 1"_s, {}},
                {u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE, COD_EDM) "
                 "VALUES (?, 1, 2, 2, 0)"_s,
                 {Day}}};
    }
    // Runs a scalar query on the shared database. Tests that name a local variable count reach it
    // as this->count.
    qint64 count(const QString &sql) const { return scalar(m_db->db(), sql).toLongLong(); }
};

void TestCashCountGuard::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    schema::initialize(m_db->db(), {.demo = true, .adminPassword = u"clave-de-prueba"_s});
    // A named connection, so the default connection of the shared database is left alone.
    // cleanupTestCase removes it by the same name.
    m_local = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"cash_guard_local"_s);
    m_local.setDatabaseName(m_dir.filePath(u"SIS_BD_LPM.db"_s));
    QVERIFY(m_local.open());
    run(m_local, u"CREATE TABLE DAT_LPM (ID_LPM INTEGER PRIMARY KEY, COD_TRN INTEGER, "
                 "FCH_TRN DATE, COD_CJA INTEGER, COD_EDM INTEGER)"_s);
    // The only workstation row: shift 1, register 2, on Day. init restores these values before
    // each test.
    run(m_local, u"INSERT INTO DAT_LPM (COD_TRN, FCH_TRN, COD_CJA, COD_EDM) VALUES (1, ?, 2, 0)"_s,
        {Day});
}

void TestCashCountGuard::cleanupTestCase()
{
    m_local.close();
    // The handle is dropped before removeDatabase, because Qt warns when a connection is removed
    // while a QSqlDatabase still refers to it.
    m_local = {};
    QSqlDatabase::removeDatabase(u"cash_guard_local"_s);
    m_db.reset();
}

void TestCashCountGuard::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    run(m_db->db(), u"DELETE FROM DAT_CDE"_s);
    run(m_db->db(), u"DELETE FROM DAT_FAC"_s);
    run(m_db->db(), u"DELETE FROM FAC_DTA"_s);
    run(m_db->db(), u"DELETE FROM FAC_DTA12"_s);
    // Marks every receipt number as unused and turns every table account back to 'FC' with
    // register 0, so no account is left open.
    run(m_db->db(), u"UPDATE NCF_CTL SET USD_NCF = 0"_s);
    run(m_db->db(), u"UPDATE DAT_FAC2 SET EST_FAC = 'FC', COD_CJA = 0"_s);
    run(m_local, u"UPDATE DAT_LPM SET COD_CJA = 2, COD_TRN = 1, FCH_TRN = ?"_s, {Day});
}

void TestCashCountGuard::guardMatchesDateShiftAndRegister_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("cashRegister");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("blocks");

    // Only a count in state 1 of the same date, shift and register blocks sales. A voided count,
    // another register, another shift or the day before do not.
    QTest::newRow("a valid count of this shift") << Day << 1 << 2 << 1 << true;
    QTest::newRow("a voided count") << Day << 1 << 2 << 0 << false;
    QTest::newRow("another register") << Day << 1 << 1 << 1 << false;
    QTest::newRow("another shift") << Day << 2 << 2 << 1 << false;
    QTest::newRow("the day before") << Day.addDays(-1) << 1 << 2 << 1 << false;
}

void TestCashCountGuard::guardMatchesDateShiftAndRegister()
{
    QFETCH(QDate, date);
    QFETCH(int, shift);
    QFETCH(int, cashRegister);
    QFETCH(int, state);
    QFETCH(bool, blocks);

    run(m_db->db(),
        u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE) VALUES (?, ?, ?, ?)"_s,
        {date, shift, cashRegister, state});
    const ShiftContext workstation = ShiftContext::ofWorkstation(m_local);
    // Confirms the workstation context reads register 2 from the local file before the guard is
    // asked.
    QCOMPARE(workstation.cashRegister, 2);
    QCOMPARE(CashCountGuard::countExists(m_db->db(), workstation), blocks);
}

void TestCashCountGuard::tableSalesOfRegisterThree()
{
    // Moves the parameters row to the next day and shift 2. While the workstation is register 2,
    // table sales still use register 2.
    run(m_db->db(), u"UPDATE DAT_PMT SET FCH_TRN = ?, COD_TRN = 2"_s, {Day.addDays(1)});
    QCOMPARE(ShiftContext::forTableSales(m_local, m_db->db()).cashRegister, 2);
    run(m_local, u"UPDATE DAT_LPM SET COD_CJA = 3"_s);
    // With the workstation on register 3, table sales go to register 1, using the shift and date
    // of DAT_PMT. The workstation itself still reports register 3.
    const ShiftContext tables = ShiftContext::forTableSales(m_local, m_db->db());
    QCOMPARE(tables.cashRegister, 1);
    QCOMPARE(tables.shift, 2);
    QCOMPARE(tables.date, Day.addDays(1));
    QCOMPARE(ShiftContext::ofWorkstation(m_local).cashRegister, 3);
}

void TestCashCountGuard::newCountRefusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<CashCountGuard::Refusal>("refusal");

    using R = CashCountGuard::Refusal;
    // The case names give the refusal each setup produces: DeliveriesPending for a 'PR' delivery
    // of register 2, none for one of register 1, and AccountsOpen for a 'TB' account on register
    // 2.
    QTest::newRow("nothing open") << QString() << R::None;
    QTest::newRow("count already made")
        << u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE) VALUES (?, 1, 2, 1)"_s
        << R::CountMade;
    QTest::newRow("delivery still in process")
        << u"INSERT INTO DAT_FAC (FCH_FAC, EST_FAC, COD_CJA) VALUES (?, 'PR', 2)"_s
        << R::DeliveriesPending;
    QTest::newRow("another register's delivery does not count")
        << u"INSERT INTO DAT_FAC (FCH_FAC, EST_FAC, COD_CJA) VALUES (?, 'PR', 1)"_s << R::None;
    QTest::newRow("a table account left open")
        << u"UPDATE DAT_FAC2 SET EST_FAC = 'TB', COD_CJA = 2 WHERE COD_MSS = 1 AND COD_CTA = 0"_s
        << R::AccountsOpen;
}

void TestCashCountGuard::newCountRefusals()
{
    QFETCH(QString, setup);
    QFETCH(CashCountGuard::Refusal, refusal);

    // Insert setups bind Day to their one placeholder. The UPDATE setup has no placeholder and
    // binds nothing.
    if (!setup.isEmpty())
        run(m_db->db(), setup, setup.contains(u'?') ? QVariantList{Day} : QVariantList{});
    const ShiftContext shift = ShiftContext::ofWorkstation(m_local);
    // newCountRefusal and startCount must agree. startCount reports the same refusal and returns 0
    // when refused. Otherwise it returns a non-zero id and adds exactly one DAT_CDE row.
    QCOMPARE(CashCountGuard::newCountRefusal(m_db->db(), shift), refusal);
    const int before = scalar(m_db->db(), u"SELECT COUNT(*) FROM DAT_CDE"_s).toInt();
    CashCountGuard::Refusal seen = CashCountGuard::Refusal::None;
    const qint64 id = CashCountGuard::startCount(m_db->db(), shift, 1, &seen);
    QCOMPARE(seen, refusal);
    QCOMPARE(id != 0, refusal == CashCountGuard::Refusal::None);
    QCOMPARE(scalar(m_db->db(), u"SELECT COUNT(*) FROM DAT_CDE"_s).toInt(),
             before + (id != 0 ? 1 : 0));
}

void TestCashCountGuard::secondStationCannotCountTheSameShift()
{
    // A second connection stands for another station counting the same shift.
    QSqlDatabase other = m_db->openSecondConnection();
    const ShiftContext shift = ShiftContext::ofWorkstation(m_local);
    CashCountGuard::Refusal refusal = CashCountGuard::Refusal::None;
    const qint64 first = CashCountGuard::startCount(m_db->db(), shift, 1, &refusal);
    QVERIFY(first > 0);
    // The second start, by user 2, is refused with CountMade even though the first count is only
    // being counted. The single row keeps user 1, the third argument of the first start.
    QCOMPARE(CashCountGuard::startCount(other, shift, 2, &refusal), qint64(0));
    QCOMPARE(refusal, CashCountGuard::Refusal::CountMade);
    QVERIFY(CashCountGuard::countExists(other, shift));
    const auto row = firstRow(m_db->db(), u"SELECT COD_USR1, EST_CDE, MTT_CDE FROM DAT_CDE"_s);
    QCOMPARE(row->value(0).toInt(), 1);
    // Being counted: not a valid count until its window saves it.
    QCOMPARE(row->value(1).toInt(), int(invoicing::CashCountState::Counting));
    // A count just started has MTT_CDE 0.
    QCOMPARE(row->value(2).toDouble(), 0.0);
}

void TestCashCountGuard::countBeingCountedStopsSalesOnly()
{
    const ShiftContext shift = ShiftContext::ofWorkstation(m_local);
    CashCountGuard::Refusal refusal = CashCountGuard::Refusal::None;
    QVERIFY(CashCountGuard::startCount(m_db->db(), shift, 1, &refusal) > 0);
    // No sale lands in a shift being counted...
    QVERIFY(CashCountGuard::countExists(m_db->db(), shift));
    // ...but only a saved count closes the shift: the shift change and the
    // lists look for valid counts alone.
    QVERIFY(!CashCountGuard::countSaved(m_db->db(), shift));
    // No DAT_CDE row is in state 1 yet, the state that guardMatchesDateShiftAndRegister treats as
    // a valid count.
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_CDE WHERE EST_CDE = 1"_s), 0);
}

invoicing::InvoiceHeader TestCashCountGuard::newOrder(int *workingId)
{
    const QSqlDatabase db = m_db->db();
    *workingId = -4242;
    run(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {*workingId});
    run(db,
        u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_USR1, COD_EDM, COD_ZDC) VALUES (?, 1, 'PICA POLLO', 1, 100, 100, ' ', 1, 1, 2)"_s,
        {*workingId});
    invoicing::InvoiceHeader order =
        invoicing::InvoiceHeader::newDeliveryOrder(db, Day, 1, 2, 1, u"10:00:00"_s);
    // Subtotal, total and cash are all 100, matching the single line of 100.
    order.subTotal = Money::fromDouble(100);
    order.totals.total = Money::fromDouble(100);
    order.cash = Money::fromDouble(100);
    return order;
}

// The count's window of another station is being started while this station
// stores a new order: the order waits for it, then is refused. Without the
// check inside the saving transaction the order would land in the counted shift.
void TestCashCountGuard::saleWaitsForACountBeingStarted()
{
    int working = 0;
    invoicing::InvoiceHeader order = newOrder(&working);
    // This local named count hides the member count(), which is why the checks below call
    // this->count.
    test::HeldTransaction count(*m_db, countStarting());
    count.start();
    // Returns once the statements have run and the transaction is still open, so the save starts
    // against the uncommitted count.
    count.waitUntilHeld();
    const auto saved =
        invoicing::DeliverySaving::save(m_db->db(), order,
                                        {.mode = invoicing::DeliverySaving::Mode::NewOrder,
                                         .workingId = working,
                                         .userId = 1,
                                         .now = QDateTime(Day, QTime(10, 0))});
    // Lets the held transaction commit and finish before any result is checked.
    count.wait();
    QVERIFY2(count.error().isEmpty(), qPrintable(count.error()));
    // Refused with CashCountMade. No invoice is stored, no receipt number is used, and the working
    // line stays where it was.
    QCOMPARE(saved.outcome, invoicing::DeliverySaving::Outcome::CashCountMade);
    QCOMPARE(this->count(u"SELECT COUNT(*) FROM DAT_FAC"_s), 0);
    QCOMPARE(this->count(u"SELECT COUNT(*) FROM NCF_CTL WHERE USD_NCF = 1"_s), 0);
    QCOMPARE(this->count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -4242"_s), 1);
}

// And the other way round: a count started while an order is being stored
// waits for it and then sees it pending.
void TestCashCountGuard::countWaitsForAnOrderBeingStored()
{
    // On MariaDB the held order first takes a shared lock on DAT_TRN row 1, the row countStarting
    // writes. Elsewhere it runs a plain SELECT 1. It then inserts a 'PR' delivery of Day, shift 1,
    // register 2.
    test::HeldTransaction order(
        *m_db,
        {{m_db->isMariaDb() ? u"SELECT ID_TRN FROM DAT_TRN WHERE ID_TRN = 1 LOCK IN SHARE MODE"_s
                            : u"SELECT 1"_s,
          {}},
         {u"INSERT INTO DAT_FAC (FCH_FAC, EST_FAC, COD_TRN, COD_CJA) VALUES (?, 'PR', 1, 2)"_s,
          {Day}}});
    order.start();
    order.waitUntilHeld();
    CashCountGuard::Refusal refusal = CashCountGuard::Refusal::None;
    const qint64 id =
        CashCountGuard::startCount(m_db->db(), ShiftContext::ofWorkstation(m_local), 1, &refusal);
    order.wait();
    QVERIFY2(order.error().isEmpty(), qPrintable(order.error()));
    QCOMPARE(id, qint64(0));
    QCOMPARE(refusal, CashCountGuard::Refusal::DeliveriesPending);
}

void TestCashCountGuard::closingRechecksTheCountAndTheRight_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("countStarted");
    QTest::addColumn<invoicing::TableClosing::Outcome>("outcome");
    using O = invoicing::TableClosing::Outcome;
    // Group 3 closes the account and group 6 gets NotAllowed. A count made after the screen opened
    // gives CashCountMade.
    QTest::newRow("a cashier, nothing counted") << 3 << false << O::Closed;
    QTest::newRow("a waiter may not invoice") << 6 << false << O::NotAllowed;
    QTest::newRow("a count started meanwhile") << 3 << true << O::CashCountMade;
}

// The screen checked before; another station counted, or the user's rights
// changed, before the closing's own transaction.
void TestCashCountGuard::closingRechecksTheCountAndTheRight()
{
    QFETCH(int, group);
    QFETCH(bool, countStarted);
    QFETCH(invoicing::TableClosing::Outcome, outcome);
    const QSqlDatabase db = m_db->db();
    run(db, u"DELETE FROM FAC_DTA12"_s);
    // Gives user 1 the row's group and state 1 before the closing runs.
    run(db, u"UPDATE DAT_USR SET COD_USG = ?, EST_USR = 1 WHERE ID_USR = 1"_s, {group});
    const int working = -777;
    // Opens account 0 of table 1 with working id -777, on Day, shift 1, register 2, and gives it
    // one line of 100.
    run(db,
        u"UPDATE DAT_FAC2 SET EST_FAC = 'TB', ID_FAC = ?, FCH_FAC = ?, COD_TRN = 1, COD_CJA = 2, "
        "NCTP_CLT = 1, COD_EDM = 5, HRA_FAC = '10:00:00', HRA2_FAC = '10:00:00' "
        "WHERE COD_MSS = 1 AND COD_CTA = 0"_s,
        {working, Day});
    run(db,
        u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_USR1, COD_EDM, COD_ZDC) VALUES (?, 1, 'PICA POLLO', 1, 100, 100, ' ', 1, 1, 2)"_s,
        {working});
    const qint64 row =
        scalar(db, u"SELECT ID_FAC2 FROM DAT_FAC2 WHERE COD_MSS = 1 AND COD_CTA = 0"_s)
            .toLongLong();
    auto account = invoicing::AccountHeader::load(db, row);
    QVERIFY(account);
    if (countStarted) {
        // The count began before the account was taken (with the account
        // open it could not have).
        QSqlDatabase other = m_db->openSecondConnection();
        CashCountGuard::Refusal refusal = CashCountGuard::Refusal::None;
        // The register is cleared to 0 so the guard does not see an open account on register 2,
        // which would be refused as AccountsOpen. It is put back to 2 after the count starts.
        run(db, u"UPDATE DAT_FAC2 SET COD_CJA = 0 WHERE ID_FAC2 = ?"_s, {row});
        QVERIFY(CashCountGuard::startCount(other, ShiftContext::ofWorkstation(m_local), 1,
                                           &refusal) > 0);
        run(db, u"UPDATE DAT_FAC2 SET COD_CJA = 2 WHERE ID_FAC2 = ?"_s, {row});
    }
    const auto closed =
        invoicing::TableClosing::close(db, *account, 1, QDateTime(Day, QTime(11, 0)));
    QCOMPARE(closed.outcome, outcome);
    const bool stored = outcome == invoicing::TableClosing::Outcome::Closed;
    // A successful close stores one invoice, moves the working lines out and leaves no 'TB'
    // account. A refused close leaves all three as they were.
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC"_s), stored ? 1 : 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12"_s), stored ? 0 : 1);
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC2 WHERE EST_FAC = 'TB'"_s), stored ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestCashCountGuard)
#include "tst_cash_count_guard.moc"
