/*
 * Checks dispatch and the delivery-person change against a real database, with a second connection
 * standing in for another station. Orders are rows written directly by addInvoice, and results are
 * read back column by column from DAT_FAC. The schema is built once per run. Before each test,
 * init empties DAT_FAC and the USR_BTR log and reseeds Random. The stale-write cases rest on the
 * change stamp COD_EDM: a read records it, and a write made from an older read must find it
 * changed.
 */
#include "InvoiceRows.h"
#include "TestDatabase.h"

#include "dispatch/DispatchStore.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Random.h"
#include "invoices/InvoiceStore.h"
#include "schema/Initializer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using invoicerows::addInvoice;

namespace {

// This is the date of every default invoice row, matching Invoice's default date.
const QDate Day(2026, 3, 10);

QString at(int hour, int minute)
{
    // Seconds are set to 30 to show they are dropped. An order taken at at(20, 0) and dispatched
    // at 20:25 counts 25 minutes, not 24.
    return hora_texto(QTime(hour, minute, 30));
}

} // namespace

// Dispatch and the delivery-person change as several stations do them at once.
class TestDispatchStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void twoStationsDispatchOneOrder();
    void orderSavedMeanwhileIsNotDispatched();
    void waitingTime_data();
    void waitingTime();
    void deliveryChange_data();
    void deliveryChange();
    void searchStatements();
    void ordersInProcessOldestFirst();

private:
    QSqlDatabase db() const { return m_db->db(); }
    QVariant column(qint64 id, const QString &name) const;

    std::unique_ptr<test::TestDatabase> m_db;
};

void TestDispatchStore::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    schema::initialize(m_db->db(), {.demo = false, .adminPassword = u"clave-de-prueba"_s});
}

void TestDispatchStore::cleanupTestCase()
{
    m_db.reset();
}

void TestDispatchStore::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    Random::seed(7);
    // Clearing both tables keeps earlier tests' invoices out of the lists and their log rows out
    // of the USR_BTR count.
    run(db(), u"DELETE FROM DAT_FAC"_s);
    run(db(), u"DELETE FROM USR_BTR"_s);
}

// Reads one column of one invoice. The name is spliced into the SQL text and the id is bound.
QVariant TestDispatchStore::column(qint64 id, const QString &name) const
{
    // Column names come from the test's own fixed list.
    return scalar(db(), u"SELECT "_s + name + u" FROM DAT_FAC WHERE ID_FAC = ?"_s, {id});
}

void TestDispatchStore::twoStationsDispatchOneOrder()
{
    const qint64 id =
        addInvoice(db(), {.number = u"20260310200000"_s, .state = u"PR"_s, .takenAt = at(20, 0)});
    QSqlDatabase other = m_db->openSecondConnection();
    // Both stations read the order before either writes: the write decides.
    const OrderInProcess seenHere = *DispatchStore::read(db(), id);
    const OrderInProcess seenThere = *DispatchStore::read(other, id);
    // Both reads saw the same stamp, so neither station knows of the other.
    QCOMPARE(seenThere.changeStamp, seenHere.changeStamp);

    const QDateTime now(Day, QTime(20, 25));
    const auto first = DispatchStore::dispatch(db(), seenHere, 3, 10, now);
    // The second dispatch comes from a read taken before the first write. It finds the order no
    // longer PR and changes nothing, so delivery person 3, user 10 and 25 minutes stay as the
    // first dispatch wrote them.
    const auto second = DispatchStore::dispatch(other, seenThere, 4, 11, now.addSecs(5));
    QCOMPARE(first.outcome, DispatchStore::Outcome::Dispatched);
    QCOMPARE(second.outcome, DispatchStore::Outcome::NotInProcess);
    QCOMPARE(column(id, u"EST_FAC"_s).toString(), u"FC"_s);
    QCOMPARE(column(id, u"COD_DVY"_s).toInt(), 3);
    QCOMPARE(column(id, u"COD_USR2"_s).toInt(), 10);
    QCOMPARE(column(id, u"TDE_FAC"_s).toInt(), 25);
    // Dispatch writes a new stamp, which makes any earlier read stale.
    QVERIFY(column(id, u"COD_EDM"_s).toInt() != seenHere.changeStamp);
}

void TestDispatchStore::orderSavedMeanwhileIsNotDispatched()
{
    const qint64 id = addInvoice(db(), {.state = u"PR"_s, .takenAt = at(12, 0), .stamp = 40});
    const OrderInProcess seen = *DispatchStore::read(db(), id);
    // Another station saves the reopened order: still in process, new stamp.
    QSqlDatabase other = m_db->openSecondConnection();
    // This save keeps state PR but moves the stamp from 40 to 41.
    run(other, u"UPDATE DAT_FAC SET COD_EDM = 41, TOT_FAC = 250 WHERE ID_FAC = ?"_s, {id});

    const auto result = DispatchStore::dispatch(db(), seen, 3, 10, QDateTime(Day, QTime(12, 30)));
    // The stale stamp alone refuses the dispatch. The state, the unset delivery person (read as 0)
    // and the other station's stamp all stay.
    QCOMPARE(result.outcome, DispatchStore::Outcome::ChangedElsewhere);
    QCOMPARE(column(id, u"EST_FAC"_s).toString(), u"PR"_s);
    QCOMPARE(column(id, u"COD_DVY"_s).toInt(), 0);
    QCOMPARE(column(id, u"COD_EDM"_s).toInt(), 41);

    // Read again, it goes.
    const auto again = DispatchStore::dispatch(db(), *DispatchStore::read(db(), id), 3, 10,
                                               QDateTime(Day, QTime(12, 31)));
    QCOMPARE(again.outcome, DispatchStore::Outcome::Dispatched);
}

void TestDispatchStore::waitingTime_data()
{
    QTest::addColumn<QString>("takenAt");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("minutes");
    QTest::newRow("same hour") << hora_texto(QTime(10, 5)) << QTime(10, 50) << 45;
    // Only hours and minutes count: 10:05:59 to 10:50:00 is still 45 minutes.
    QTest::newRow("seconds ignored") << hora_texto(QTime(10, 5, 59)) << QTime(10, 50, 0) << 45;
    // 23:50 to 00:20 wraps past midnight, giving 10 + 20 = 30 minutes.
    QTest::newRow("across midnight") << hora_texto(QTime(23, 50)) << QTime(0, 20) << 30;
    QTest::newRow("at once") << hora_texto(QTime(18, 0)) << QTime(18, 0, 40) << 0;
    // 00:10 to 23:50 is 23 × 60 + 40 = 1420 minutes.
    QTest::newRow("nearly a day") << hora_texto(QTime(0, 10)) << QTime(23, 50) << 1420;
    QTest::newRow("24-hour text") << u"21:15:00"_s << QTime(22, 0) << 45;
    // An empty taken time counts as no wait.
    QTest::newRow("no time stored") << QString() << QTime(22, 0) << 0;
}

void TestDispatchStore::waitingTime()
{
    QFETCH(QString, takenAt);
    QFETCH(QTime, now);
    QFETCH(int, minutes);
    const qint64 id = addInvoice(db(), {.state = u"PR"_s, .takenAt = takenAt});
    // Times before 01:00 fall on the next day, so the across-midnight row dispatches on 11 March
    // at 00:20.
    const QDateTime moment(Day.addDays(now < QTime(1, 0) ? 1 : 0), now);
    const auto result =
        DispatchStore::dispatch(db(), *DispatchStore::read(db(), id), 2, 10, moment);
    QCOMPARE(result.outcome, DispatchStore::Outcome::Dispatched);
    QCOMPARE(result.waited, minutes);
    QCOMPARE(column(id, u"TDE_FAC"_s).toInt(), minutes);
    // Dispatch stores its own time in HRA2_FAC, which addInvoice had set to the taken time.
    QCOMPARE(column(id, u"HRA2_FAC"_s).toString(), hora_texto(now));
}

void TestDispatchStore::deliveryChange_data()
{
    QTest::addColumn<int>("person");
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::newRow("a person") << 5 << false;
    // Person 0 clears the delivery person and still counts as a change.
    QTest::newRow("nobody") << 0 << false;
    QTest::newRow("stale") << 5 << true;
}

void TestDispatchStore::deliveryChange()
{
    QFETCH(int, person);
    QFETCH(bool, changedMeanwhile);
    const qint64 id = addInvoice(db(), {.stamp = 70});
    // This is set directly without touching the stamp, so the read below still sees 70.
    run(db(), u"UPDATE DAT_FAC SET COD_DVY = 2 WHERE ID_FAC = ?"_s, {id});
    const StoredInvoice seen = *InvoiceStore::read(db(), id);
    QCOMPARE(seen.deliveryPerson, 2);
    if (changedMeanwhile) {
        QSqlDatabase other = m_db->openSecondConnection();
        // Another station picks person 9 and moves the stamp to 71 after the read.
        run(other, u"UPDATE DAT_FAC SET COD_DVY = 9, COD_EDM = 71 WHERE ID_FAC = ?"_s, {id});
    }
    const auto outcome = InvoiceStore::changeDeliveryPerson(db(), seen, person, 12);
    const QString logText =
        u"Modificacion del Delivery de la Factura de Codigo: "_s + QString::number(id);
    const int logged =
        scalar(db(), u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ? AND COD_USR = 12"_s,
               {logText})
            .toInt();
    if (changedMeanwhile) {
        QCOMPARE(outcome, InvoiceStore::Change::ChangedElsewhere);
        QCOMPARE(column(id, u"COD_DVY"_s).toInt(), 9);
        QCOMPARE(column(id, u"COD_EDM"_s).toInt(), 71);
        // A refused change writes no log row and keeps the other station's person and stamp.
        QCOMPARE(logged, 0);
        return;
    }
    QCOMPARE(outcome, InvoiceStore::Change::Changed);
    QCOMPARE(column(id, u"COD_DVY"_s).toInt(), person);
    QCOMPARE(column(id, u"COD_USR2"_s).toInt(), 12);
    QVERIFY(column(id, u"COD_EDM"_s).toInt() != 70);
    // Exactly one log row is written for the change, matched by its text and user 12.
    QCOMPARE(logged, 1);
}

void TestDispatchStore::searchStatements()
{
    // A second customer lets the by-customer search exclude something: the 5 March row stays on
    // the default customer 1.
    const int other = invoicerows::addCustomer(db(), u"MARIA PEREZ"_s, u"(809)555-0101"_s);
    const qint64 early = addInvoice(
        db(), {.number = u"20260301100000"_s, .customer = other, .date = QDate(2026, 3, 1)});
    addInvoice(db(), {.number = u"20260305100000"_s});
    const qint64 late = addInvoice(
        db(), {.number = u"20260309100000"_s, .customer = other, .date = QDate(2026, 3, 9)});
    // Entered later, dated between the two: the customer's list goes by date.
    const qint64 middle = addInvoice(
        db(), {.number = u"20260304100000"_s, .customer = other, .date = QDate(2026, 3, 4)});
    // Runs the statement's all() SQL with its binds and collects ID_FAC in result order.
    auto ids = [&](const PageStatement &statement) {
        const auto all = statement.all();
        QList<qint64> out;
        QSqlQuery q = run(db(), all.sql, all.binds);
        while (q.next())
            out << q.value(u"ID_FAC"_s).toLongLong();
        return out;
    };
    QCOMPARE(ids(InvoiceStore::byNumber(u"20260309100000"_s)), QList<qint64>{late});
    // The number must match in full, so a 13-digit prefix of an existing number finds nothing.
    QCOMPARE(ids(InvoiceStore::byNumber(u"2026030910000"_s)), QList<qint64>{});
    // A number with quote text appended matches no row.
    QCOMPARE(ids(InvoiceStore::byNumber(u"20260309100000' OR '1'='1"_s)), QList<qint64>{});
    // Rows come in date order, not entry order: 1, 4 and 9 March, though the 4 March row was added
    // last.
    QCOMPARE(ids(InvoiceStore::byCustomer(other)), (QList<qint64>{early, middle, late}));
    QCOMPARE(ids(InvoiceStore::byCustomer(other + 1)), QList<qint64>{});
}

void TestDispatchStore::ordersInProcessOldestFirst()
{
    // Three PR orders are added out of date order, plus one FC and one AN that must stay off the
    // list.
    const qint64 yesterday = addInvoice(db(), {.state = u"PR"_s, .date = Day.addDays(-1)});
    const qint64 today = addInvoice(db(), {.state = u"PR"_s});
    addInvoice(db(), {.state = u"FC"_s});
    addInvoice(db(), {.state = u"AN"_s});
    const qint64 earlier = addInvoice(db(), {.state = u"PR"_s, .date = Day.addDays(-2)});
    const auto all = DispatchStore::ordersInProcess().all();
    QList<qint64> listed;
    QSqlQuery q = run(db(), all.sql, all.binds);
    while (q.next())
        listed << q.value(u"ID_FAC"_s).toLongLong();
    // The oldest date comes first: 8, 9 and 10 March.
    QCOMPARE(listed, (QList<qint64>{earlier, yesterday, today}));
}

// No GUI is needed, because only the stores and the database are exercised.
QTEST_GUILESS_MAIN(TestDispatchStore)
#include "tst_dispatch_store.moc"
