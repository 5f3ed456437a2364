// A transaction the server or the cluster rolled back must never be reported
// as committed, nor leave the statements after it committed on their own:
// once forced (a rollback under the transaction), and under real conflicts
// with stations writing on every node of a cluster.
#include "TestDatabase.h"

#include "frame/Db.h"

#include <QTest>
#include <thread>

using namespace Qt::StringLiterals;
using namespace quendra;

// Each slot makes its own tables in a fresh fixture and skips unless the engine it needs is
// present: a server for the forced rollback, a cluster for the concurrent probe.
class TestSilentAbort : public QObject
{
    Q_OBJECT
private slots:
    void abortedTransactionsLeaveNothing();
    void closingShapedWorkOnEveryNode();
};

// The abort is forced by hand: an explicit ROLLBACK inside the open Transaction, then three
// inserts, then commit(). The test passes only if commit() throws a DbError of cause Locked and
// neither the head update nor any of the three lines is left behind.
void TestSilentAbort::abortedTransactionsLeaveNothing()
{
    test::TestDatabase fixture;
    QUENDRA_REQUIRE_DATABASE(fixture);
    if (!fixture.isMariaDb())
        QSKIP("the embedded engine has no server that rolls a transaction back under a station");
    const QSqlDatabase db = fixture.db();
    run(db, u"CREATE TABLE PROBE_HEAD (ID INT PRIMARY KEY, N BIGINT NOT NULL)"_s);
    run(db, u"CREATE TABLE PROBE_LINE (ID INT AUTO_INCREMENT PRIMARY KEY, LINE_NO INT NOT NULL)"_s);
    run(db, u"INSERT INTO PROBE_HEAD (ID, N) VALUES (1, 0)"_s);
    // This is set only in the handler. If commit() returns normally it stays false, and the check
    // after the block fails.
    bool refused = false;
    try {
        Transaction transaction(db);
        run(db, u"UPDATE PROBE_HEAD SET N = N + 1 WHERE ID = 1"_s);
        // What the cluster did without a word: the transaction is gone and
        // the session goes on.
        run(db, u"ROLLBACK"_s);
        // These three rows are written after the rollback, and the count below expects none of
        // them. Whatever commit() does when it refuses must discard them too.
        for (int line = 0; line < 3; ++line)
            run(db, u"INSERT INTO PROBE_LINE (LINE_NO) VALUES (?)"_s, {line});
        transaction.commit();
    } catch (const DbError &e) {
        // Any other cause fails this comparison instead of counting as a refusal.
        QCOMPARE(e.cause(), DbError::Cause::Locked);
        refused = true;
    }
    QVERIFY2(refused, "a transaction that was no longer the one begun was reported committed");
    QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM PROBE_LINE"_s).toInt(), 0);
    // N went from 0 to 1 only inside the lost transaction, so reading 0 shows the update did not
    // survive.
    QCOMPARE(scalar(db, u"SELECT N FROM PROBE_HEAD WHERE ID = 1"_s).toInt(), 0);
    // The connection is back in autocommit for what comes next.
    run(db, u"INSERT INTO PROBE_LINE (LINE_NO) VALUES (9)"_s);
    // A second connection sees only committed rows. Exactly 1 means the row with LINE_NO 9 was
    // committed by autocommit and none of the three earlier lines were.
    QCOMPARE(scalar(fixture.openSecondConnection(), u"SELECT COUNT(*) FROM PROBE_LINE"_s).toInt(),
             1);
}

namespace {

// 4 workers × 60 rounds gives 240 tries in all. That is also how many numbers are seeded, so the
// numbers cannot run out even if every try commits.
constexpr int Workers = 4;
constexpr int WorkerRounds = 60;

// Each worker has its own tally and only that thread writes it, so no locking is needed. The main
// thread reads the tallies only after join().
struct WorkerTally
{
    QList<qint64> committed; // heads reported committed
    // Tries refused with cause Locked. Each is counted once and never retried.
    int aborted = 0;
    // Only the first message of any other DbError is kept, and later ones are dropped.
    QString failure;
};

// A closing in small: a shared hold on a common row, a number claimed FOR
// UPDATE and marked used, a head and its lines (INSERT ... SELECT), and hot
// stock rows; every try once, no retry.
void closeInSmall(const QSqlDatabase &db, int worker, int round, WorkerTally &tally)
{
    // Any DbError inside the try ends it, including one from commit(). Its cause decides whether
    // it counts as lost to a conflict or as a failure.
    try {
        Transaction transaction(db);
        // Every worker takes a shared lock on this same row, so closings on different nodes
        // overlap on it.
        run(db, u"SELECT ID FROM PROBE_SHIFT WHERE ID = 1 LOCK IN SHARE MODE"_s);
        qint64 number = 0;
        // The loop runs until this worker marks a number itself. The conditional UPDATE affects 1
        // row only while USED is still 0, so a number taken in between gives 0 and the search
        // moves on to the next free one.
        for (;;) {
            const QVariant free = scalar(
                db, u"SELECT ID FROM PROBE_NUMBER WHERE USED = 0 ORDER BY ID LIMIT 1 FOR UPDATE"_s);
            // A null result means no row with USED = 0 remains. Without this throw, the update
            // would match nothing and the loop would never end.
            if (free.isNull())
                throw DbError(u"numbers ran out"_s);
            if (runAffected(db, u"UPDATE PROBE_NUMBER SET USED = 1 WHERE ID = ? AND USED = 0"_s,
                            {free}) == 1) {
                number = free.toLongLong();
                break;
            }
        }
        const QSqlQuery head =
            run(db, u"INSERT INTO PROBE_SALE (WORKER, ROUND_NO, NUMBER_ID) VALUES (?, ?, ?)"_s,
                {worker, round, number});
        // The head's generated ID becomes the SALE_ID of its lines and is the value recorded as
        // committed.
        const qint64 headId = insertedId(head);
        // One line is copied per template row, and there are Products = 3 of them, so each
        // committed head should own exactly three lines.
        run(db,
            u"INSERT INTO PROBE_SALE_LINE (SALE_ID, PRODUCT) SELECT ?, PRODUCT FROM "
            "PROBE_TEMPLATE ORDER BY PRODUCT"_s,
            {headId});
        // Every closing lowers all three stock rows by one, so these hot rows are written by every
        // worker on every node. Starting from QTY 0, n commits leave a sum of -3n.
        run(db, u"UPDATE PROBE_STOCK SET QTY = QTY - 1 WHERE PRODUCT IN (SELECT PRODUCT FROM "
                "PROBE_TEMPLATE)"_s);
        transaction.commit();
        // The head is recorded only after commit() returns, so committed holds exactly the heads
        // reported committed.
        tally.committed << headId;
    } catch (const DbError &e) {
        // Locked is the cause expected for a transaction lost to another node.
        if (e.cause() == DbError::Cause::Locked)
            ++tally.aborted;
        else if (tally.failure.isEmpty())
            tally.failure = e.userText();
    }
}

} // namespace

// Workers threads each run WorkerRounds closings on their own node. One connection then checks
// that the stored rows match the heads reported committed exactly and that at least one conflict
// happened.
void TestSilentAbort::closingShapedWorkOnEveryNode()
{
    test::TestDatabase fixture;
    QUENDRA_REQUIRE_DATABASE(fixture);
    if (!fixture.isCluster())
        QSKIP("needs a Galera cluster (QUENDRA_TEST_ENGINE=galera)");
    const QSqlDatabase db = fixture.db();
    run(db, u"CREATE TABLE PROBE_SHIFT (ID INT PRIMARY KEY)"_s);
    run(db, u"CREATE TABLE PROBE_NUMBER (ID INT PRIMARY KEY, USED INT NOT NULL)"_s);
    run(db, u"CREATE TABLE PROBE_SALE (ID INT AUTO_INCREMENT PRIMARY KEY, WORKER INT NOT NULL, "
            "ROUND_NO INT NOT NULL, NUMBER_ID INT NOT NULL)"_s);
    run(db, u"CREATE TABLE PROBE_SALE_LINE (ID INT AUTO_INCREMENT PRIMARY KEY, SALE_ID INT NOT "
            "NULL, PRODUCT INT NOT NULL)"_s);
    run(db, u"CREATE TABLE PROBE_TEMPLATE (PRODUCT INT PRIMARY KEY)"_s);
    run(db, u"CREATE TABLE PROBE_STOCK (PRODUCT INT PRIMARY KEY, QTY INT NOT NULL)"_s);
    run(db, u"INSERT INTO PROBE_SHIFT (ID) VALUES (1)"_s);
    constexpr int Products = 3;
    for (int product = 1; product <= Products; ++product) {
        run(db, u"INSERT INTO PROBE_TEMPLATE (PRODUCT) VALUES (?)"_s, {product});
        run(db, u"INSERT INTO PROBE_STOCK (PRODUCT, QTY) VALUES (?, 0)"_s, {product});
    }
    // Seeds IDs 1 to 240, all unused.
    for (int id = 1; id <= Workers * WorkerRounds; ++id)
        run(db, u"INSERT INTO PROBE_NUMBER (ID, USED) VALUES (?, 0)"_s, {id});

    QList<WorkerTally> tallies(Workers);
    {
        std::vector<std::thread> threads;
        for (int worker = 0; worker < Workers; ++worker) {
            // The lambda captures fixture and tallies by reference. Every thread is joined before
            // this block ends, so both outlive the threads.
            threads.emplace_back([&fixture, &tallies, worker] {
                const QString name = u"silent_abort_worker%1"_s.arg(worker);
                {
                    // Worker w on node w: every node takes writes.
                    const QSqlDatabase own = fixture.openConnectionInThisThread(name, worker);
                    for (int round = 0; round < WorkerRounds; ++round)
                        closeInSmall(own, worker, round, tallies[worker]);
                }
                // This is called after the inner block, so the QSqlDatabase copy named own has
                // already been destroyed. Qt warns if a copy still exists when a connection is
                // removed.
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (std::thread &thread : threads)
            thread.join();
    }

    QList<qint64> committed;
    int aborted = 0;
    for (const WorkerTally &tally : std::as_const(tallies)) {
        // A single failure in any worker fails the test, showing that worker's first message.
        QVERIFY2(tally.failure.isEmpty(), qPrintable(tally.failure));
        committed << tally.committed;
        aborted += tally.aborted;
    }
    qInfo("%lld committed, %d lost to another node", qint64(committed.size()), aborted);
    // With zero conflicts the race never happened, and the row checks below would pass without
    // proving anything.
    QVERIFY2(aborted > 0, "no transaction lost to another node: the probe proved nothing");
    const auto count = [&db](const QString &sql) { return scalar(db, sql).toLongLong(); };
    // Nothing stored that was not reported committed, and all of what was.
    QCOMPARE(count(u"SELECT COUNT(*) FROM PROBE_SALE"_s), qint64(committed.size()));
    QCOMPARE(count(u"SELECT COUNT(*) FROM PROBE_SALE_LINE"_s), qint64(committed.size()) * Products);
    QCOMPARE(count(u"SELECT COUNT(*) FROM PROBE_SALE_LINE L WHERE NOT EXISTS (SELECT 1 FROM "
                   "PROBE_SALE S WHERE S.ID = L.SALE_ID)"_s),
             0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM PROBE_NUMBER WHERE USED = 1"_s),
             qint64(committed.size()));
    // No number belongs to two heads: the distinct count equals the head count.
    QCOMPARE(count(u"SELECT COUNT(DISTINCT NUMBER_ID) FROM PROBE_SALE"_s),
             qint64(committed.size()));
    QCOMPARE(count(u"SELECT SUM(QTY) FROM PROBE_STOCK"_s), -qint64(committed.size()) * Products);
}

QTEST_GUILESS_MAIN(TestSilentAbort)
#include "tst_silent_abort.moc"
