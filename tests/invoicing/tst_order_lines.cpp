/*
 * Tests OrderLines against a real test database. They cover reading and summing one owner's
 * working lines in FAC_DTA12, copying stored FAC_DTA lines under a working id, removing units with
 * one FAC_DTA2 log row per unit, and converting prices to another currency and back. The schema is
 * built once in initTestCase, and the three tables are emptied before every test. Each test
 * therefore seeds its own rows through addLine or direct inserts and reads them back through
 * OrderLines.
 */
#include "TestDatabase.h"

#include "frame/Db.h"
#include "invoicing/OrderLines.h"
#include "schema/Initializer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::invoicing;

namespace {

// Negative working id under which the tests keep their lines. The rows readAndSum adds under -1
// and 77 show that read and subTotal take only the asked owner's lines.
constexpr int WorkingId = -3131;
// Removal stamp passed to every remove call. removingUnitsLogsEachOne finds its userId 9 and its
// date again in the log row.
const OrderLines::Removal ByCashier{
    .userId = 9, .today = QDate(2026, 3, 10), .now = u"08:01:02 PM"_s};

Money money(double value)
{
    return Money::fromDouble(value);
}

} // namespace

class TestOrderLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void readAndSum();
    void storedLinesCopiedForAnEdit();
    void removingUnitsLogsEachOne();
    void currencyRoundTrip();

private:
    qint64 addLine(int owner, int product, int quantity, double price);
    int removals() const;

    std::unique_ptr<test::TestDatabase> m_db;
};

void TestOrderLines::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    schema::initialize(m_db->db(), {.demo = false, .adminPassword = u"clave-de-prueba"_s});
}

void TestOrderLines::cleanupTestCase()
{
    m_db.reset();
}

void TestOrderLines::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    // Emptied before every test, so counts such as removals() start at zero.
    run(m_db->db(), u"DELETE FROM FAC_DTA12"_s);
    run(m_db->db(), u"DELETE FROM FAC_DTA"_s);
    run(m_db->db(), u"DELETE FROM FAC_DTA2"_s);
}

// Inserts a working line with VAL_FAC = price × quantity and returns its new row id; for 2 units
// at 150.25 the stored value is 300.5.
qint64 TestOrderLines::addLine(int owner, int product, int quantity, double price)
{
    return insertedId(
        run(m_db->db(),
            u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, "
            "VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, COD_USR1, COD_USR2, COD_EDM) "
            "VALUES (?, ?, 'PRODUCTO', ?, ?, ?, ' ', 0, 0, 0, 1, 0, 5)"_s,
            {owner, product, quantity, money(price).toVariant(),
             (money(price) * quantity).toVariant()}));
}

// Counts the FAC_DTA2 rows with COD_TIP 1 and CTD_FAC 1; in removingUnitsLogsEachOne each removed
// unit adds one such row.
int TestOrderLines::removals() const
{
    return scalar(m_db->db(), u"SELECT COUNT(*) FROM FAC_DTA2 WHERE COD_TIP = 1 AND CTD_FAC = 1"_s)
        .toInt();
}

void TestOrderLines::readAndSum()
{
    addLine(WorkingId, 1, 2, 150.25);
    addLine(WorkingId, 2, 1, 99.5);
    addLine(-1, 3, 4, 10);  // another station's order
    addLine(77, 4, 1, 500); // left under invoice 77 by an older version
    const OrderLines::Owner account{.workingId = WorkingId};
    QCOMPARE(OrderLines::read(m_db->db(), account).size(), 2);
    // 300.5 for two units at 150.25 plus 99.5 gives 400, with the lines of owners -1 and 77 left
    // out; an owner with no lines sums to an empty Money.
    QCOMPARE(OrderLines::subTotal(m_db->db(), account), money(400));
    QCOMPARE(OrderLines::subTotal(m_db->db(), {.workingId = -999}), Money());
}

// An edit works on a copy of the stored lines under its own working id: two
// stations editing one invoice never touch each other's lines.
void TestOrderLines::storedLinesCopiedForAnEdit()
{
    run(m_db->db(),
        u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_CMT, EDP_FAC, EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, COD_EDM, COD_ZDC) VALUES "
        "(77, 4, 'MOFONGO', 2, 250, 500, 'sin sal', 3, 0, 1, 1, 1, 0, 5, 4)"_s);
    // Copied twice from invoice 77 under two working ids, so the removal below can show that each
    // copy stands alone.
    OrderLines::copyStored(m_db->db(), 77, WorkingId);
    OrderLines::copyStored(m_db->db(), 77, WorkingId - 1);
    const QList<OrderLines::Line> copy = OrderLines::read(m_db->db(), {.workingId = WorkingId});
    QCOMPARE(copy.size(), 1);
    QCOMPARE(copy[0].line.name, u"MOFONGO"_s);
    QCOMPARE(copy[0].line.value, money(500));
    QCOMPARE(copy[0].comment, u"sin sal"_s);
    QCOMPARE(copy[0].standardComment, 3);
    // Zone, MPE_FAC and EDI_FAC of the stored row (4, 1 and 1) must travel into the copy as well.
    const auto kept =
        firstRow(m_db->db(), u"SELECT COD_ZDC, MPE_FAC, EDI_FAC FROM FAC_DTA12 WHERE COD_FAC = ?"_s,
                 {WorkingId});
    QCOMPARE(kept->value(0).toInt(), 4);
    QCOMPARE(kept->value(1).toInt(), 1);
    QCOMPARE(kept->value(2).toInt(), 1);
    // Deleting the only unit of one copy leaves the other copy and the stored FAC_DTA row in
    // place.
    OrderLines::removeLastUnit(m_db->db(), copy[0], ByCashier);
    QCOMPARE(OrderLines::read(m_db->db(), {.workingId = WorkingId - 1}).size(), 1);
    QCOMPARE(scalar(m_db->db(), u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = 77"_s).toInt(), 1);
}

void TestOrderLines::removingUnitsLogsEachOne()
{
    addLine(WorkingId, 1, 2, 75.5);
    const OrderLines::Owner account{.workingId = WorkingId};
    OrderLines::Line line = OrderLines::read(m_db->db(), account).first();
    // Two units at 75.5: taking one returns 1 and leaves quantity 1 with value 75.5, and the log
    // row records one unit's value, not the line's.
    QCOMPARE(OrderLines::removeOneUnit(m_db->db(), line, ByCashier, 6), 1);
    line = OrderLines::read(m_db->db(), account).first();
    QCOMPARE(line.line.quantity, 1);
    QCOMPARE(line.line.value, money(75.5));
    QCOMPARE(removals(), 1);
    const auto logged = firstRow(m_db->db(), u"SELECT COD_FAC, VAL_FAC, COD_USR2, FCH_FAC, HRA_FAC "
                                             "FROM FAC_DTA2"_s);
    QCOMPARE(logged->value(0).toInt(), WorkingId);
    QCOMPARE(Money::fromVariant(logged->value(1)), money(75.5));
    QCOMPARE(logged->value(2).toInt(), 9);
    QCOMPARE(logged->value(3).toDate(), QDate(2026, 3, 10));

    // The last unit: nothing happens until the user confirmed.
    QCOMPARE(OrderLines::removeOneUnit(m_db->db(), line, ByCashier, 7), 0);
    QCOMPARE(removals(), 1);
    QCOMPARE(OrderLines::read(m_db->db(), account).size(), 1);
    // removeLastUnit deletes the row and writes the second log row.
    OrderLines::removeLastUnit(m_db->db(), line, ByCashier);
    QCOMPARE(removals(), 2);
    QVERIFY(OrderLines::read(m_db->db(), account).isEmpty());
}

void TestOrderLines::currencyRoundTrip()
{
    addLine(WorkingId, 1, 3, 100);
    const OrderLines::Owner account{.workingId = WorkingId};
    const ExchangeRates rates{Rate::fromDouble(50), Rate::fromDouble(60)};
    // 100 local at rates 50 and 60 becomes 2, so this direction divides by the first rate (100 /
    // 50). Three units then make a value of 6, and converting back multiplies by 50 to give 100
    // and a subtotal of 300.
    OrderLines::convert(m_db->db(), account, Currency::Local, Currency::UsDollar, rates);
    OrderLines::Line line = OrderLines::read(m_db->db(), account).first();
    QCOMPARE(line.line.price, money(2));
    QCOMPARE(line.line.value, money(6));
    // addLine writes COD_EDM 5; after convert, the line must come back with a different change
    // stamp.
    QVERIFY(line.changeStamp != 5);
    OrderLines::convert(m_db->db(), account, Currency::UsDollar, Currency::Local, rates);
    line = OrderLines::read(m_db->db(), account).first();
    QCOMPARE(line.line.price, money(100));
    QCOMPARE(OrderLines::subTotal(m_db->db(), account), money(300));
}

QTEST_GUILESS_MAIN(TestOrderLines)
#include "tst_order_lines.moc"
