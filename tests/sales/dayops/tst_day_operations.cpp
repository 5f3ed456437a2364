/*
 * Tests three day operations on the shared database: InvoiceMove moves a shift's invoices to
 * another date and shift, InvoiceVoid voids one invoice, and DayChange sets the working date and
 * shift. initTestCase builds the schema once, with shifts 1 to 3, one receipt sequence per type
 * and a separate SQLite file for the station's local DAT_LPM row. init clears invoices, lines,
 * counts, receipt numbers and the log, and resets both date-and-shift rows. invoiceRows snapshots
 * each invoice to prove refusals wrote nothing. A second connection stands for another station.
 */
#include "DatabaseTrap.h"
#include "TestDatabase.h"

#include "dayops/DayChange.h"
#include "dayops/InvoiceMove.h"
#include "dayops/InvoiceVoid.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "schema/Initializer.h"
#include "schema/StockSummary.h"
#include "session/CashCountGuard.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Registered so the outcomes and DayShift can be QTest data columns.
Q_DECLARE_METATYPE(quendra::InvoiceMove::Outcome)
Q_DECLARE_METATYPE(quendra::InvoiceVoid::Outcome)
Q_DECLARE_METATYPE(quendra::DayChange::Outcome)
Q_DECLARE_METATYPE(quendra::DayShift)

namespace {

// The working date that init puts in both the shared and the local row.
const QDate Day(2026, 3, 10);
// Receipt types; each has a sequence row made in initTestCase.
constexpr int Consumer = 1;
constexpr int Credit = 2;
// Tells addInvoice to store no receipt number, leaving COD_NCCL at 0.
constexpr int NoReceipt = 0;
// User id of whoever moves and voids; a void stores it in COD_USR2.
constexpr int Supervisor = 7;
// Void reasons: correction of information, return of products.
constexpr int Correction = 4;
constexpr int Returned = 6;

// Each invoice's place and stamp, to prove a refused step wrote nothing.
QStringList invoiceRows(const QSqlDatabase &db)
{
    QStringList out;
    QSqlQuery q = run(db, u"SELECT ID_FAC, FCH_FAC, COD_TRN, EST_FAC, COD_USR2, COD_EDM, TAN_FAC "
                          "FROM DAT_FAC ORDER BY ID_FAC"_s);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 7; ++i)
            row << q.value(i).toString();
        out << row.join(u'|');
    }
    return out;
}

} // namespace

class TestDayOperations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void moveLeavesCountedInvoicesAlone();
    void moveRefusals_data();
    void moveRefusals();
    void voidKeepsTheReceiptNumberUsed_data();
    void voidKeepsTheReceiptNumberUsed();
    void secondVoidIsRefused();
    void voidOfACountedShiftIsRefused_data();
    void voidOfACountedShiftIsRefused();
    void anotherStationsCashCountStopsVoidAndMove();
    void stockSummaryStaysExact();
    void dayChange_data();
    void dayChange();
    void dayChangeFailingHalfWayChangesNothing();
    void dayChangeWithoutShiftRow();

private:
    // An invoice with a used receipt number of the type (NoReceipt: none) and
    // its lines (product, quantity).
    qint64 addInvoice(const QDate &date, int shift, int cashRegister, int receiptType,
                      const QList<QPair<int, int>> &lines = {}, const QString &state = u"FC"_s);
    void addCount(const QDate &date, int shift, int cashRegister, int state = 1);
    int sold(int product, const QDate &date) const;
    int logRows(const QString &prefix) const;
    DayShift placeOf(qint64 invoice) const;

    std::unique_ptr<test::TestDatabase> m_db;
    QSqlDatabase m_local;
    // Holds the local SQLite file; the folder is removed with the test object.
    QTemporaryDir m_dir;
    // Grows with every receipt and every invoice, so numbers never repeat within a run.
    int m_serial = 0;
};

void TestDayOperations::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    schema::initialize(m_db->db(), {.demo = false, .adminPassword = u"clave-de-prueba"_s});
    const QSqlDatabase db = m_db->db();
    // The shifts from the schema setup are replaced by ids 1 to 3, so 9 is a shift that does not
    // exist.
    run(db, u"DELETE FROM DAT_TRN"_s);
    for (int shift = 1; shift <= 3; ++shift)
        run(db, u"INSERT INTO DAT_TRN (ID_TRN, NOM_TRN, COD_EDM) VALUES (?, ?, 0)"_s,
            {shift, u"TURNO %1"_s.arg(shift)});
    // Consumer receipts start with one prefix and credit receipts with another.
    for (int type : {Consumer, Credit}) {
        run(db,
            u"INSERT INTO DAT_NCF (ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, "
            "COD_EDM) VALUES (?, ?, ?, 1000, 0, 0, 0)"_s,
            {type, type == Consumer ? u"B0200000001"_s : u"B0100000001"_s, type});
    }
    // A named connection, so it does not take the place of the default one.
    m_local = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"day_operations_local"_s);
    m_local.setDatabaseName(m_dir.filePath(u"SIS_BD_LPM.db"_s));
    QVERIFY(m_local.open());
    run(m_local, u"CREATE TABLE DAT_LPM (ID_LPM INTEGER PRIMARY KEY, COD_TRN INTEGER, "
                 "FCH_TRN DATE, COD_CJA INTEGER, COD_EDM INTEGER)"_s);
}

void TestDayOperations::cleanupTestCase()
{
    m_local.close();
    // The handle is cleared before removeDatabase, which expects no QSqlDatabase still using the
    // connection.
    m_local = {};
    QSqlDatabase::removeDatabase(u"day_operations_local"_s);
    m_db.reset();
}

void TestDayOperations::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    // Fixed seed, so generated stamps are the same on every run.
    Random::seed(11);
    const QSqlDatabase db = m_db->db();
    // Lines are deleted before the invoices they belong to.
    for (const QString &table :
         {u"FAC_DTA"_s, u"DAT_FAC"_s, u"DAT_CDE"_s, u"NCF_CTL"_s, u"USR_BTR"_s})
        run(db, u"DELETE FROM "_s + table);
    // Day changes earlier in the run move DAT_PMT, so each test starts again from shift 1 on Day.
    run(db, u"UPDATE DAT_PMT SET COD_TRN = 1, FCH_TRN = ?"_s, {Day});
    run(m_local, u"DELETE FROM DAT_LPM"_s);
    // Register 2: the day change publishes its date and shift all the same.
    run(m_local, u"INSERT INTO DAT_LPM (COD_TRN, FCH_TRN, COD_CJA, COD_EDM) VALUES (1, ?, 2, 5)"_s,
        {Day});
}

qint64 TestDayOperations::addInvoice(const QDate &date, int shift, int cashRegister,
                                     int receiptType, const QList<QPair<int, int>> &lines,
                                     const QString &state)
{
    const QSqlDatabase db = m_db->db();
    qint64 receipt = 0;
    // The receipt row is marked used and numbered from the serial. With m_serial at 0, a consumer
    // receipt gets the consumer prefix followed by 00000001.
    if (receiptType != NoReceipt) {
        ++m_serial;
        receipt =
            insertedId(run(db,
                           u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) "
                           "VALUES (?, ?, 1, 0)"_s,
                           {receiptType, u"B%1%2"_s.arg(receiptType == Consumer ? u"02"_s : u"01"_s)
                                             .arg(m_serial, 8, 10, QChar(u'0'))}));
    }
    // Every invoice totals 150.0000, is made by user 3 with no second user, and carries stamp 40.
    // The void test checks each of these afterwards.
    const qint64 id = insertedId(
        run(db,
            u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, FCH_FAC, COD_TRN, COD_CJA, COD_NCCL, "
            "EST_FAC, TOT_FAC, COD_USR1, COD_USR2, COD_EDM) VALUES (?, 2, ?, ?, ?, ?, ?, "
            "'150.0000', 3, 0, 40)"_s,
            {u"2026031012%1"_s.arg(m_serial + 1000, 4, 10, QChar(u'0')), date, shift, cashRegister,
             receipt, state}));
    // Grows again, so an invoice without a receipt still gets its own IDN_FAC.
    ++m_serial;
    // Each line is priced 10.0000 whatever its quantity. sold counts quantities, so {501, 3} shows
    // as 3 sold.
    for (const auto &[product, quantity] : lines) {
        run(db,
            u"INSERT INTO FAC_DTA (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, "
            "COD_EDM) VALUES (?, ?, ?, 'PRODUCTO', '10.0000', '10.0000', 1)"_s,
            {id, quantity, product});
    }
    return id;
}

// State 1 is a valid count and 0 a voided one.
void TestDayOperations::addCount(const QDate &date, int shift, int cashRegister, int state)
{
    run(m_db->db(),
        u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, EST_CDE, COD_USR1, COD_USR2, COD_EDM) "
        "VALUES (?, ?, ?, ?, 1, 0, 0)"_s,
        {date, shift, cashRegister, state});
}

// Total quantity sold of a product on a date, or 0 when nothing was sold.
int TestDayOperations::sold(int product, const QDate &date) const
{
    return scalar(m_db->db(),
                  u"SELECT COALESCE(SUM(VTA_MOV), 0) FROM PDT_MOV WHERE COD_PDT = ? "
                  "AND PER_MOV = 1 AND FCH_MOV = ?"_s,
                  {product, date})
        .toInt();
}

// Counts log rows whose action text starts with the prefix.
int TestDayOperations::logRows(const QString &prefix) const
{
    return scalar(m_db->db(), u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR LIKE ?"_s,
                  {QString(prefix + u'%')})
        .toInt();
}

// Expects the invoice to exist.
DayShift TestDayOperations::placeOf(qint64 invoice) const
{
    const auto row =
        firstRow(m_db->db(), u"SELECT FCH_FAC, COD_TRN FROM DAT_FAC WHERE ID_FAC = ?"_s, {invoice});
    return {row->value(0).toDate(), row->value(1).toInt()};
}

void TestDayOperations::moveLeavesCountedInvoicesAlone()
{
    const QSqlDatabase db = m_db->db();
    // Four invoices on Day: two on register 1 shift 1, one on register 2 whose shift gets counted,
    // and one on shift 2.
    const qint64 consumer = addInvoice(Day, 1, 1, Consumer);
    const qint64 credit = addInvoice(Day, 1, 1, Credit);
    const qint64 counted = addInvoice(Day, 1, 2, Consumer);
    const qint64 otherShift = addInvoice(Day, 2, 1, Consumer);
    addCount(Day, 1, 2);
    addCount(Day, 1, 1, 0); // voided: it covers nothing
    const QVariant stampBefore =
        scalar(db, u"SELECT COD_EDM FROM DAT_FAC WHERE ID_FAC = ?"_s, {consumer});

    // Moves Day shift 1 to the next day shift 3, with the next day as the working date.
    const auto result =
        InvoiceMove::apply(db, {Day, 1}, {Day.addDays(1), 3}, Day.addDays(1), Supervisor);
    QCOMPARE(result.outcome, InvoiceMove::Outcome::Moved);
    // Only the two uncounted invoices of shift 1 move; the counted one and the one on shift 2
    // stay.
    QCOMPARE(result.moved, 2);
    for (const qint64 moved : {consumer, credit}) {
        QCOMPARE(placeOf(moved).date, Day.addDays(1));
        QCOMPARE(placeOf(moved).shift, 3);
    }
    QCOMPARE(placeOf(counted).date, Day);
    QCOMPARE(placeOf(counted).shift, 1);
    QCOMPARE(placeOf(otherShift).shift, 2);
    // Moving also gives the invoice a new stamp.
    QVERIFY(scalar(db, u"SELECT COD_EDM FROM DAT_FAC WHERE ID_FAC = ?"_s, {consumer}) !=
            stampBefore);
    // One log row naming the count, the origin and the destination.
    QCOMPARE(logRows(u"Movimiento de 2 Facturas del 10/3/2026 Turno 1 al 11/3/2026 Turno 3"_s), 1);
}

void TestDayOperations::moveRefusals_data()
{
    QTest::addColumn<QList<int>>("receiptTypes"); // invoices of the origin, register 1
    QTest::addColumn<QList<int>>("counts");       // valid counts: date offset, shift, register
    QTest::addColumn<DayShift>("destination");
    QTest::addColumn<QDate>("workingDate");
    QTest::addColumn<InvoiceMove::Outcome>("outcome");

    using O = InvoiceMove::Outcome;
    const QDate next = Day.addDays(1);
    // A destination after the working date is refused, and so is a move with no working date.
    QTest::newRow("destination after the working date")
        << QList<int>{Consumer} << QList<int>{} << DayShift{next, 1} << Day
        << O::LaterThanWorkingDate;
    QTest::newRow("no working date")
        << QList<int>{Consumer} << QList<int>{} << DayShift{Day, 2} << QDate() << O::NoWorkingDate;
    // The origin itself is not a valid destination, but another shift on the same date is.
    QTest::newRow("destination is the origin")
        << QList<int>{Consumer} << QList<int>{} << DayShift{Day, 1} << Day << O::SameAsOrigin;
    QTest::newRow("same date, another shift")
        << QList<int>{Consumer} << QList<int>{} << DayShift{Day, 2} << Day << O::Moved;
    // Shift 0 means no shift was chosen.
    QTest::newRow("no shift chosen")
        << QList<int>{Consumer} << QList<int>{} << DayShift{next, 0} << next << O::NoShift;
    QTest::newRow("no invoices on the origin")
        << QList<int>{} << QList<int>{} << DayShift{next, 1} << next << O::NoInvoices;
    // One valid count of register 1 on Day shift 1 covers both invoices.
    QTest::newRow("every invoice counted") << QList<int>{Consumer, Credit} << QList<int>{0, 1, 1}
                                           << DayShift{next, 1} << next << O::AllCounted;
    // Credit receipts alone are refused. One consumer receipt, or one invoice without a receipt
    // number, is enough for the whole lot to move, credit ones included.
    QTest::newRow("only tax credit receipts") << QList<int>{Credit, Credit} << QList<int>{}
                                              << DayShift{next, 1} << next << O::OnlyCreditReceipts;
    QTest::newRow("one consumer receipt among tax credits")
        << QList<int>{Credit, Consumer} << QList<int>{} << DayShift{next, 1} << next << O::Moved;
    QTest::newRow("an invoice without receipt number")
        << QList<int>{Credit, NoReceipt} << QList<int>{} << DayShift{next, 1} << next << O::Moved;
    // A count on the destination blocks the move only when it is from the invoices' own register.
    QTest::newRow("destination counted by the invoices' register")
        << QList<int>{Consumer} << QList<int>{1, 2, 1} << DayShift{next, 2} << next
        << O::DestinationCounted;
    QTest::newRow("destination counted by another register")
        << QList<int>{Consumer} << QList<int>{1, 2, 2} << DayShift{next, 2} << next << O::Moved;
}

void TestDayOperations::moveRefusals()
{
    QFETCH(QList<int>, receiptTypes);
    QFETCH(QList<int>, counts);
    QFETCH(DayShift, destination);
    QFETCH(QDate, workingDate);
    QFETCH(InvoiceMove::Outcome, outcome);

    const QSqlDatabase db = m_db->db();
    QList<qint64> invoices;
    for (const int type : receiptTypes)
        invoices << addInvoice(Day, 1, 1, type);
    // Reads the counts three at a time while a full triple remains.
    for (qsizetype i = 0; i + 2 < counts.size(); i += 3)
        addCount(Day.addDays(counts[i]), counts[i + 1], counts[i + 2]);
    const QStringList before = invoiceRows(db);

    const auto result = InvoiceMove::apply(db, {Day, 1}, destination, workingDate, Supervisor);
    QCOMPARE(result.outcome, outcome);
    // A refused move reports 0 moved, leaves every invoice and stamp as it was and logs nothing.
    if (outcome != InvoiceMove::Outcome::Moved) {
        QCOMPARE(result.moved, 0);
        QCOMPARE(invoiceRows(db), before);
        QCOMPARE(logRows(u"Movimiento"_s), 0);
        return;
    }
    // Every invoice of the origin moved.
    QCOMPARE(result.moved, int(invoices.size()));
    for (const qint64 invoice : invoices) {
        QCOMPARE(placeOf(invoice).date, destination.date);
        QCOMPARE(placeOf(invoice).shift, destination.shift);
    }
}

void TestDayOperations::voidKeepsTheReceiptNumberUsed_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("an invoice") << u"FC"_s;
    // A delivery order in process is voided the same way as an invoice.
    QTest::newRow("a delivery order in process") << u"PR"_s;
}

void TestDayOperations::voidKeepsTheReceiptNumberUsed()
{
    QFETCH(QString, state);
    const QSqlDatabase db = m_db->db();
    // One line: product 501, quantity 2.
    const qint64 invoice = addInvoice(Day, 1, 1, Credit, {{501, 2}}, state);
    const qint64 receipt =
        scalar(db, u"SELECT COD_NCCL FROM DAT_FAC WHERE ID_FAC = ?"_s, {invoice}).toLongLong();

    // The reason is one of the authority's ten codes and is required.
    const QStringList before = invoiceRows(db);
    // 0, 11 and -4 fall outside the accepted codes; each refusal writes nothing.
    for (const int missing : {0, 11, -4})
        QCOMPARE(InvoiceVoid::apply(db, invoice, Supervisor, missing),
                 InvoiceVoid::Outcome::NoReason);
    QCOMPARE(invoiceRows(db), before);
    // The void sets state AN, records the supervisor and the reason, and changes the stamp. The
    // creator, receipt number, total and lines stay as they were.
    QCOMPARE(InvoiceVoid::apply(db, invoice, Supervisor, Returned), InvoiceVoid::Outcome::Voided);
    const auto row = firstRow(db,
                              u"SELECT EST_FAC, COD_USR2, COD_USR1, COD_NCCL, TOT_FAC, COD_EDM, "
                              "TAN_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s,
                              {invoice});
    QCOMPARE(row->value(0).toString(), u"AN"_s);
    QCOMPARE(row->value(1).toInt(), Supervisor);
    QCOMPARE(row->value(2).toInt(), 3);
    QCOMPARE(row->value(3).toLongLong(), receipt);
    QCOMPARE(row->value(4).toDouble(), 150.0);
    QVERIFY(row->value(5).toInt() != 40);
    QCOMPARE(row->value(6).toInt(), Returned);
    // The receipt number stays marked as used.
    QCOMPARE(scalar(db, u"SELECT USD_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {receipt}).toInt(), 1);
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM FAC_DTA WHERE COD_FAC = ?"_s, {invoice}).toInt(), 1);
    // One log row naming the invoice's id.
    QCOMPARE(logRows(u"Anulacion de la Factura de Codigo: "_s + QString::number(invoice)), 1);
}

void TestDayOperations::secondVoidIsRefused()
{
    const QSqlDatabase db = m_db->db();
    // The second connection stands for the other station.
    QSqlDatabase other = m_db->openSecondConnection();
    const qint64 invoice = addInvoice(Day, 1, 1, Consumer);
    // Both stations listed the invoice; the first to void it wins.
    QCOMPARE(InvoiceVoid::apply(other, invoice, 9, Correction), InvoiceVoid::Outcome::Voided);
    const QStringList after = invoiceRows(db);
    // The late void is refused and writes nothing. The invoice keeps user 9 from the first void,
    // and there is only one log row.
    QCOMPARE(InvoiceVoid::apply(db, invoice, Supervisor, Correction),
             InvoiceVoid::Outcome::AlreadyVoided);
    QCOMPARE(invoiceRows(db), after);
    QCOMPARE(scalar(db, u"SELECT COD_USR2 FROM DAT_FAC WHERE ID_FAC = ?"_s, {invoice}).toInt(), 9);
    QCOMPARE(logRows(u"Anulacion"_s), 1);
    // An id with no invoice reports Missing.
    QCOMPARE(InvoiceVoid::apply(db, invoice + 100, Supervisor, Correction),
             InvoiceVoid::Outcome::Missing);
}

void TestDayOperations::voidOfACountedShiftIsRefused_data()
{
    QTest::addColumn<int>("countShift");
    QTest::addColumn<int>("countRegister");
    QTest::addColumn<int>("countState");
    QTest::addColumn<InvoiceVoid::Outcome>("outcome");

    using O = InvoiceVoid::Outcome;
    // Only a valid count of the invoice's own shift and register blocks the void. A voided count,
    // another register or another shift lets it through.
    QTest::newRow("its shift counted") << 1 << 1 << 1 << O::Counted;
    QTest::newRow("its count voided") << 1 << 1 << 0 << O::Voided;
    QTest::newRow("another register counted") << 1 << 2 << 1 << O::Voided;
    QTest::newRow("another shift counted") << 2 << 1 << 1 << O::Voided;
}

void TestDayOperations::voidOfACountedShiftIsRefused()
{
    QFETCH(int, countShift);
    QFETCH(int, countRegister);
    QFETCH(int, countState);
    QFETCH(InvoiceVoid::Outcome, outcome);

    const QSqlDatabase db = m_db->db();
    const qint64 invoice = addInvoice(Day, 1, 1, Consumer);
    addCount(Day, countShift, countRegister, countState);
    const QStringList before = invoiceRows(db);
    QCOMPARE(InvoiceVoid::apply(db, invoice, Supervisor, Correction), outcome);
    // Only a refusal is checked for writing nothing.
    if (outcome == InvoiceVoid::Outcome::Counted) {
        QCOMPARE(invoiceRows(db), before);
        QCOMPARE(logRows(u"Anulacion"_s), 0);
    }
}

void TestDayOperations::anotherStationsCashCountStopsVoidAndMove()
{
    const QSqlDatabase db = m_db->db();
    const qint64 invoice = addInvoice(Day, 1, 1, Consumer);
    // Another station counts register 1's shift after this one listed the invoice.
    QSqlDatabase other = m_db->openSecondConnection();
    CashCountGuard::Refusal refusal = CashCountGuard::Refusal::None;
    // The other station starts a count of Day shift 1 on register 1 as user 9; a positive result
    // means the count began.
    QVERIFY(CashCountGuard::startCount(other, {.date = Day, .shift = 1, .cashRegister = 1}, 9,
                                       &refusal) > 0);
    const QStringList before = invoiceRows(db);
    // This station listed the invoice before the count, yet its void and its move are both refused
    // and write nothing.
    QCOMPARE(InvoiceVoid::apply(db, invoice, Supervisor, Correction),
             InvoiceVoid::Outcome::Counted);
    QCOMPARE(InvoiceMove::apply(db, {Day, 1}, {Day, 2}, Day, Supervisor).outcome,
             InvoiceMove::Outcome::AllCounted);
    QCOMPARE(invoiceRows(db), before);
}

void TestDayOperations::stockSummaryStaysExact()
{
    const QSqlDatabase db = m_db->db();
    const QDate earlier = Day.addDays(-40);
    // Product 501 sells 4 on the earlier date and 3 on Day.
    const qint64 old = addInvoice(earlier, 2, 1, Consumer, {{501, 4}, {502, 1}});
    const qint64 today = addInvoice(Day, 1, 1, Consumer, {{501, 3}, {502, 2}});
    QCOMPARE(sold(501, Day), 3);
    QCOMPARE(sold(501, earlier), 4);

    // Voiding the old invoice removes its sales from its own date, and the summary still shows no
    // differences.
    QCOMPARE(InvoiceVoid::apply(db, old, Supervisor, Correction), InvoiceVoid::Outcome::Voided);
    QCOMPARE(sold(501, earlier), 0);
    QVERIFY(schema::StockSummary::differences(db).isEmpty());

    const QDate next = Day.addDays(1);
    // Moving shift 1 of Day to the next day moves its sales with it. Product 501 goes from 3 on
    // Day to 3 on the next day, and 502 shows 2 there.
    QCOMPARE(InvoiceMove::apply(db, {Day, 1}, {next, 2}, next, Supervisor).outcome,
             InvoiceMove::Outcome::Moved);
    QCOMPARE(sold(501, Day), 0);
    QCOMPARE(sold(501, next), 3);
    QCOMPARE(sold(502, next), 2);
    QVERIFY(schema::StockSummary::differences(db).isEmpty());

    // The moved invoice is now on the next day, so voiding it clears that day's sales.
    QCOMPARE(InvoiceVoid::apply(db, today, Supervisor, Correction), InvoiceVoid::Outcome::Voided);
    QCOMPARE(sold(501, next), 0);
    QVERIFY(schema::StockSummary::differences(db).isEmpty());
    QVERIFY(schema::StockSummary::pendingDifferences(db).isEmpty());
}

void TestDayOperations::dayChange_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("shift");
    QTest::addColumn<DayChange::Outcome>("outcome");

    using O = DayChange::Outcome;
    // A later date accepts any shift; the same date needs another shift.
    QTest::newRow("a later date") << Day.addDays(3) << 1 << O::Changed;
    QTest::newRow("the same date, another shift") << Day << 2 << O::Changed;
    // An earlier date is refused as earlier, and so is a null date.
    QTest::newRow("an earlier date") << Day.addDays(-1) << 2 << O::EarlierDate;
    QTest::newRow("the same date and shift") << Day << 1 << O::SameDateAndShift;
    // Shift 0 and shift 9, which is missing from DAT_TRN, are both refused as no shift.
    QTest::newRow("no shift chosen") << Day.addDays(1) << 0 << O::NoShift;
    QTest::newRow("a shift deleted meanwhile") << Day.addDays(1) << 9 << O::NoShift;
    QTest::newRow("no date") << QDate() << 2 << O::EarlierDate;
}

void TestDayOperations::dayChange()
{
    QFETCH(QDate, date);
    QFETCH(int, shift);
    QFETCH(DayChange::Outcome, outcome);

    const QSqlDatabase db = m_db->db();
    QCOMPARE(DayChange::apply(db, m_local, date, shift, Supervisor), outcome);
    const bool changed = outcome == DayChange::Outcome::Changed;
    const auto local =
        firstRow(m_local, u"SELECT FCH_TRN, COD_TRN, COD_CJA, COD_EDM FROM DAT_LPM"_s);
    const auto shared = firstRow(db, u"SELECT FCH_TRN, COD_TRN FROM DAT_PMT"_s);
    // Only a change that is made writes both rows. The register stays 2 whatever happens, and the
    // local stamp moves only with the change.
    QCOMPARE(local->value(0).toDate(), changed ? date : Day);
    QCOMPARE(local->value(1).toInt(), changed ? shift : 1);
    QCOMPARE(local->value(2).toInt(), 2);
    QCOMPARE(local->value(3).toInt() != 5, changed);
    QCOMPARE(shared->value(0).toDate(), changed ? date : Day);
    QCOMPARE(shared->value(1).toInt(), changed ? shift : 1);
    // One log row, and only when the change is made.
    QCOMPARE(logRows(u"Cambio de Turno via el cambio de día."_s), changed ? 1 : 0);
}

void TestDayOperations::dayChangeFailingHalfWayChangesNothing()
{
    const QSqlDatabase db = m_db->db();
    // The shared write fails after the local row was written in its transaction.
    failWhen(db, u"TRAP_PMT"_s, u"UPDATE"_s, u"DAT_PMT"_s, u"NEW.COD_TRN = 3"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, DayChange::apply(db, m_local, Day.addDays(1), 3, Supervisor));
    // The trap is dropped before the checks, so the later call can succeed.
    stopFailing(db, u"TRAP_PMT"_s);
    // The local row was put back too, so the local and shared stores did not drift apart.
    QCOMPARE(firstRow(m_local, u"SELECT FCH_TRN FROM DAT_LPM"_s)->value(0).toDate(), Day);
    QCOMPARE(scalar(m_local, u"SELECT COD_TRN FROM DAT_LPM"_s).toInt(), 1);
    QCOMPARE(scalar(db, u"SELECT COD_TRN FROM DAT_PMT"_s).toInt(), 1);
    QCOMPARE(logRows(u"Cambio de Turno"_s), 0);
    // With the trap gone the same change goes through, showing that only the trap made it fail.
    QCOMPARE(DayChange::apply(db, m_local, Day.addDays(1), 3, Supervisor),
             DayChange::Outcome::Changed);
}

void TestDayOperations::dayChangeWithoutShiftRow()
{
    // init puts the local row back before the next test.
    run(m_local, u"DELETE FROM DAT_LPM"_s);
    QCOMPARE(DayChange::apply(m_db->db(), m_local, Day.addDays(1), 2, Supervisor),
             DayChange::Outcome::NoShiftRow);
    // Without the local row, the shared row is not touched.
    QCOMPARE(scalar(m_db->db(), u"SELECT COD_TRN FROM DAT_PMT"_s).toInt(), 1);
}

// These tests need no GUI application.
QTEST_GUILESS_MAIN(TestDayOperations)
#include "tst_day_operations.moc"
