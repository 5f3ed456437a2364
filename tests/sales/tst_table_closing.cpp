/*
 * Tests for closing a table account into an invoice with `TableClosing::close` against one shared
 * database. `initTestCase` builds that database with demo data a single time, and `init` resets
 * the invoice, line and number tables before every test, so the tests do not depend on their
 * order. `openWithLines` claims an account, gives it two order lines and one taken-off unit under
 * a negative working id, and returns a header whose total is balanced by cash. Each test then
 * closes that header and checks what was written, or that nothing was written when the close is
 * refused.
 */
#include "TestDatabase.h"

#include "frame/Db.h"
#include "frame/Random.h"
#include "invoicing/InvoiceIdentity.h"
#include "invoicing/TableClosing.h"
#include "schema/Initializer.h"
#include "tables/AccountStore.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::invoicing;

namespace {

// User id passed both as the claiming user and as the closing cashier.
constexpr int Cashier = 1;
// Fixed closing moment, so the expected identity strings and the time at the table are known in
// advance.
const QDateTime Now(QDate(2026, 3, 10), QTime(21, 5, 30));

} // namespace

// QTest case; the private slots run in declaration order, with `init` before each test slot.
class TestTableClosing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void identityFromDateAndTime();
    void closingStoresEverythingAtOnce();
    void takenHintGivesTheNextFreeNumber();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void sameSecondOnTwoStations();

private:
    // Claims account 0 of `table` with `workingId` as the key of its lines. The claim stores a
    // stamp of 77 and an opening time of 20:35:30.
    AccountHeader openWithLines(int table, int workingId);
    // Counts rows of `NCF_CTL2` of type 1 whose `USD_NCF` is 0; a successful close should lower it
    // by exactly one.
    int freeNumbers() const;
    qint64 count(const QString &sql) const { return scalar(m_db->db(), sql).toLongLong(); }

    // Created once in `initTestCase` and shared by every test.
    std::unique_ptr<test::TestDatabase> m_db;
};

void TestTableClosing::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    // Seeds demo data, including tables, accounts and receipt numbers, once for the whole run;
    // `init` only resets rows and does not rebuild the schema.
    schema::initialize(m_db->db(), {.demo = true, .adminPassword = u"clave-de-prueba"_s});
}

// Restores each account on tables 1 to 4 to state FC with stamp 0 and no working id, and marks
// every receipt number as unused.
void TestTableClosing::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    const QSqlDatabase db = m_db->db();
    for (const QString &table : {u"DAT_FAC"_s, u"FAC_DTA"_s, u"FAC_DTA12"_s, u"FAC_DTA2"_s})
        run(db, u"DELETE FROM "_s + table);
    run(db, u"UPDATE NCF_CTL SET USD_NCF = 0"_s);
    run(db, u"UPDATE DAT_FAC2 SET EST_FAC = 'FC', COD_EDM = 0, ID_FAC = 0 WHERE COD_MSS < 5"_s);
}

AccountHeader TestTableClosing::openWithLines(int table, int workingId)
{
    const QSqlDatabase db = m_db->db();
    // Account 0 of the table, claimed with change stamp 77 and an opening time of 8:35:30 PM.
    const auto claim = AccountStore::claim(db, {.table = table, .account = 0},
                                           {.userId = Cashier,
                                            .userGroup = 1,
                                            .workingId = workingId,
                                            .changeStamp = 77,
                                            .workingDate = Now.date(),
                                            .shift = 1,
                                            .cashRegister = 1,
                                            .now = u"08:35:30 PM"_s});
    // Wrapped in a lambda because QCOMPARE returns from its enclosing function on failure, which
    // only compiles in a void function. On failure only the lambda returns, and the helper goes
    // on.
    [&] { QCOMPARE(int(claim.outcome), int(AccountStore::ClaimOutcome::Claimed)); }();
    // Two products, each with quantity 2 at 150, give a value of 300 per line.
    for (int product : {1, 2}) {
        run(db,
            u"INSERT INTO FAC_DTA12 (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, "
            "COD_ZDC) VALUES (?, 2, ?, 'PLATO', 150, 300, 1)"_s,
            {workingId, product});
    }
    // A unit taken off earlier follows the invoice.
    run(db, u"INSERT INTO FAC_DTA2 (COD_FAC, COD_TIP, CTD_FAC, COD_PDT) VALUES (?, 1, 1, 1)"_s,
        {workingId});
    // Reloads the header by the claimed row id, so that `rowId`, `changeStamp` and `state` are the
    // ones the claim stored.
    AccountHeader account = *AccountHeader::load(db, claim.row.rowId);
    // The subtotal, the total and the cash are all set to the same amount, so the close sees a
    // fully paid account.
    account.subTotal = Money::fromUnits(6000000);
    account.totals.total = account.subTotal;
    account.cash = account.subTotal;
    return account;
}

int TestTableClosing::freeNumbers() const
{
    return int(count(u"SELECT COUNT(*) FROM NCF_CTL2 WHERE COD_TIP = 1 AND USD_NCF = 0"_s));
}

void TestTableClosing::identityFromDateAndTime()
{
    // The identity is the year in four digits, then month, day, hour, minute and second in two
    // zero-padded digits each.
    QCOMPARE(InvoiceIdentity::base(QDate(2014, 3, 5), QTime(9, 7, 3)), u"20140305090703"_s);
}

void TestTableClosing::closingStoresEverythingAtOnce()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    const QSqlDatabase db = m_db->db();
    // A second open account on table 2, whose lines must be left untouched by closing table 1.
    AccountHeader other = openWithLines(2, -20);
    AccountHeader account = openWithLines(1, -10);
    const int freeBefore = freeNumbers();

    // `close` takes the connection, the header, the cashier and the closing moment.
    const auto result = TableClosing::close(db, account, Cashier, Now);

    QCOMPARE(int(result.outcome), int(TableClosing::Outcome::Closed));
    QCOMPARE(result.identity, u"20260310210530"_s);
    // Exactly one receipt number is consumed.
    QCOMPARE(freeNumbers(), freeBefore - 1);
    const auto invoice = firstRow(db,
                                  u"SELECT IDN_FAC, COD_TFC, COD_MSS, EST_FAC, COD_NCCL, TDE_FAC, "
                                  "TOT_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s,
                                  {result.invoiceId});
    QVERIFY(invoice);
    // Columns follow the SELECT order: 1 is `COD_TFC` and 2 is `COD_MSS` (the table).
    QCOMPARE(invoice->value(1).toInt(), 1);
    QCOMPARE(invoice->value(2).toInt(), 1);
    QCOMPARE(invoice->value(3).toString(), u"FC"_s);
    // The invoice stores the receipt-number id that the close reports back.
    QCOMPARE(invoice->value(4).toLongLong(), result.receiptId);
    QCOMPARE(invoice->value(5).toInt(), 30); // opened 20:35, closed 21:05
    QCOMPARE(Money::fromVariant(invoice->value(6)), Money::fromUnits(6000000));
    // Both order lines are moved to `FAC_DTA` under the new invoice id, and none remain under
    // working id -10.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = %1"_s.arg(result.invoiceId)), 2);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -10"_s), 0);
    // The taken-off unit is re-keyed from the working id to the invoice id.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA2 WHERE COD_FAC = %1"_s.arg(result.invoiceId)), 1);
    // The other account's lines stay where they were.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -20"_s), 2);
    // After closing, the account row is back in state FC, free for the next guests.
    QCOMPARE(
        scalar(db, u"SELECT EST_FAC FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s, {account.rowId}).toString(),
        u"FC"_s);
    // The audit row in `USR_BTR` carries the invoice identity in its text.
    QVERIFY(exists(db, u"SELECT 1 FROM USR_BTR WHERE ACC_BTR = ?"_s,
                   {u"Creacion de la Factura con Despacho: 20260310210530"_s}));
    Q_UNUSED(other)
}

// The screen showed a receipt number that another station has since used. The close must take the
// next free number rather than fail.
void TestTableClosing::takenHintGivesTheNextFreeNumber()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    const QSqlDatabase db = m_db->db();
    AccountHeader account = openWithLines(1, -10);
    // The lowest type-1 number, which stands for what the screen showed.
    const qint64 shown =
        scalar(db, u"SELECT MIN(ID_NCCL) FROM NCF_CTL2 WHERE COD_TIP = 1"_s).toLongLong();
    account.receiptNumberId = int(shown);
    // Another station closes with the number this screen showed.
    run(db, u"UPDATE NCF_CTL SET USD_NCF = 1 WHERE ID_NCCL = ?"_s, {shown});

    const auto result = TableClosing::close(db, account, Cashier, Now);

    QCOMPARE(int(result.outcome), int(TableClosing::Outcome::Closed));
    QVERIFY(result.receiptId != shown);
    // Expected: the next type-1 id above the one shown. Since `init` marked all numbers unused,
    // that id is free.
    QCOMPARE(result.receiptId,
             scalar(db, u"SELECT MIN(ID_NCCL) FROM NCF_CTL2 WHERE COD_TIP = 1 AND ID_NCCL > ?"_s,
                    {shown})
                 .toLongLong());
}

// Each row gives SQL that runs between loading the header and closing, together with the refusal
// expected.
void TestTableClosing::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("outcome");
    // Bumping `COD_EDM` makes the stored stamp differ from the header's `changeStamp`.
    QTest::newRow("changed elsewhere")
        << u"UPDATE DAT_FAC2 SET COD_EDM = COD_EDM + 1 WHERE COD_MSS = 1 AND COD_CTA = 0"_s
        << int(TableClosing::Outcome::AccountChanged);
    // The account is set to PR in the database while the header still holds the state it had when
    // claimed.
    QTest::newRow("released elsewhere")
        << u"UPDATE DAT_FAC2 SET EST_FAC = 'PR' WHERE COD_MSS = 1 AND COD_CTA = 0"_s
        << int(TableClosing::Outcome::AccountChanged);
    // Marks every number as used, so none is left to take.
    QTest::newRow("no free number")
        << u"UPDATE NCF_CTL SET USD_NCF = 1"_s << int(TableClosing::Outcome::NoReceiptNumber);
}

void TestTableClosing::refusalsWriteNothing()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    QFETCH(QString, meanwhile);
    QFETCH(int, outcome);
    const QSqlDatabase db = m_db->db();
    AccountHeader account = openWithLines(1, -10);
    // Copy of the header, used to check that a refused close leaves the caller's header unchanged.
    const AccountHeader shown = account;
    run(db, meanwhile);
    // Read after `meanwhile` has run, because the "released elsewhere" row changes the state
    // itself.
    const QString state =
        scalar(db, u"SELECT EST_FAC FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s, {account.rowId}).toString();
    const qint64 used = count(u"SELECT COUNT(*) FROM NCF_CTL WHERE USD_NCF = 1"_s);

    const auto result = TableClosing::close(db, account, Cashier, Now);

    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC"_s), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA"_s), 0);
    // The two order lines stay under working id -10.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -10"_s), 2);
    QCOMPARE(count(u"SELECT COUNT(*) FROM NCF_CTL WHERE USD_NCF = 1"_s), used);
    QCOMPARE(
        scalar(db, u"SELECT EST_FAC FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s, {account.rowId}).toString(),
        state);
    QCOMPARE(account.changeStamp, shown.changeStamp);
    QCOMPARE(account.state, shown.state);
}

// Two stations close in the same second. The first keeps the bare identity, and the second gets a
// dash and its invoice id appended, so identities stay distinct.
void TestTableClosing::sameSecondOnTwoStations()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    AccountHeader first = openWithLines(1, -10);
    AccountHeader second = openWithLines(2, -20);
    // A separate connection, so that the second close runs in its own session.
    const QSqlDatabase other = m_db->openSecondConnection();

    const auto a = TableClosing::close(m_db->db(), first, Cashier, Now);
    const auto b = TableClosing::close(other, second, Cashier, Now);

    QCOMPARE(a.identity, u"20260310210530"_s);
    QCOMPARE(b.identity, u"20260310210530-%1"_s.arg(b.invoiceId));
    // Each close takes its own receipt number.
    QVERIFY(a.receiptId != b.receiptId);
}

QTEST_MAIN(TestTableClosing)
#include "tst_table_closing.moc"
