/*
 * Tests the database layer on whichever engine TestDatabase provides. It covers how driver errors
 * map to DbError causes and Spanish user text, reopening a lost connection, SQLite's durability
 * and statistics settings, Transaction commit and rollback, and locking between connections and
 * between processes. Before every test, init() creates TST_CTR with a single counter row (id 1,
 * value 0) and an empty TST_LOG table. It then writes a program folder, which the separate
 * write-loop program started by startLoop opens to reach the same database. cleanup() kills and
 * deletes those processes before releasing the database, so no process outlives its test's data.
 */
#include "TestDatabase.h"

#include "frame/Connection.h"
#include "frame/Db.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlError>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using quendra::test::TestDatabase;
using Cause = DbError::Cause;

namespace {

// Runs the statement and returns the error it raised (a DbError is expected).
std::optional<DbError> failureOf(const std::function<void()> &statement)
{
    // Returns the DbError the statement threw, or nullopt if it succeeded; exceptions of any other
    // type pass through.
    try {
        statement();
    } catch (const DbError &e) {
        return e;
    }
    return std::nullopt;
}

// waitForFinished() says false for a process that has already ended.
bool finished(QProcess *process)
{
    // State is checked first because waitForFinished returns false for a process that already
    // ended; otherwise it waits up to 120 seconds.
    return process->state() == QProcess::NotRunning || process->waitForFinished(120000);
}

} // namespace

class DatabaseTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void causesFromDriverCodesAndTexts_data();
    void causesFromDriverCodesAndTexts();
    void realErrorsSpeakSpanish();
    void lostConnectionIsOpenedAgain();
    void commitsSurviveAPowerCut();
    void plannerStatisticsAreKept();
    void transactionCommitsOrRollsBack();
    void writeTransactionTakesTheLockAtOnce();
    void lockMakesAStatementWaitWithBusyCursor();
    void lockWaitIsBounded();
    void twoProcessesWriteInTurn();

private:
    QProcess *startLoop(const QStringList &arguments);

    std::unique_ptr<TestDatabase> m_db;
    // Owned here: cleanup() kills, waits for and deletes each process.
    QList<QProcess *> m_processes;
};

void DatabaseTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    // In SQLite, INTEGER PRIMARY KEY makes the column the rowid; MariaDB takes INT.
    const QString key = m_db->isMariaDb() ? u"INT PRIMARY KEY"_s : u"INTEGER PRIMARY KEY"_s;
    run(m_db->db(), u"CREATE TABLE TST_CTR (ID_CTR "_s + key + u", VAL_CTR INT)"_s);
    run(m_db->db(), u"INSERT INTO TST_CTR (ID_CTR, VAL_CTR) VALUES (1, 0)"_s);
    run(m_db->db(), u"CREATE TABLE TST_LOG (TAG_LOG VARCHAR(8), VAL_LOG INT)"_s);
    // Lets the write-loop process open the same database as this fixture.
    m_db->writeProgramFolder(m_db->folder());
}

void DatabaseTest::cleanup()
{
    for (QProcess *p : std::as_const(m_processes)) {
        p->kill();
        // Waiting after kill() reaps the process before its QProcess is deleted.
        p->waitForFinished();
        delete p;
    }
    m_processes.clear();
    m_db.reset();
}

QProcess *DatabaseTest::startLoop(const QStringList &arguments)
{
    auto *process = new QProcess;
    m_processes << process;
    // Arguments are the folder followed by either "hold <ms>" or "rounds <count> <tag>".
    process->start(QString::fromLatin1(QUENDRA_WRITE_LOOP),
                   QStringList{m_db->folder()} + arguments);
    return process;
}

void DatabaseTest::causesFromDriverCodesAndTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("advice");
    QTest::newRow("sqlite busy") << u"5"_s << u"database is locked Unable to fetch row"_s
                                 << int(Cause::Locked) << u"Espere unos segundos"_s;
    QTest::newRow("sqlite full") << u"13"_s << u"database or disk is full"_s << int(Cause::DiskFull)
                                 << u"Libere espacio"_s;
    QTest::newRow("sqlite read only") << u"8"_s << u"attempt to write a readonly database"_s
                                      << int(Cause::ReadOnly) << u"solo lectura"_s;
    QTest::newRow("sqlite not a database")
        << u"26"_s << u"file is not a database"_s << int(Cause::Damaged) << u"copia de seguridad"_s;
    QTest::newRow("mariadb lock wait") << u"1205"_s << u"Lock wait timeout exceeded"_s
                                       << int(Cause::Locked) << u"Espere unos segundos"_s;
    QTest::newRow("mariadb deadlock")
        << u"1213"_s << u"Deadlock found"_s << int(Cause::Locked) << u"Espere unos segundos"_s;
    QTest::newRow("mariadb gone away") << u"2006"_s << u"MySQL server has gone away"_s
                                       << int(Cause::ConnectionLost) << u"Compruebe la red"_s;
    QTest::newRow("mariadb lost") << u"2013"_s << u"Lost connection to server during query"_s
                                  << int(Cause::ConnectionLost) << u"Compruebe la red"_s;
    QTest::newRow("mariadb table full") << u"1114"_s << u"The table 'USR_BTR' is full"_s
                                        << int(Cause::DiskFull) << u"Libere espacio"_s;
    QTest::newRow("mariadb read only")
        << u"1792"_s << u"Cannot execute statement in a READ ONLY transaction"_s
        << int(Cause::ReadOnly) << u"solo lectura"_s;
    QTest::newRow("mariadb too long") << u"1406"_s << u"Data too long for column 'OBS_USR'"_s
                                      << int(Cause::TooLong) << u"Acorte el texto"_s;
    QTest::newRow("odbc link failure") << u"08S01"_s << u"Communication link failure"_s
                                       << int(Cause::ConnectionLost) << u"Compruebe la red"_s;
    // With no code, the cause is read from the text alone.
    QTest::newRow("text only") << QString() << u"database is locked"_s << int(Cause::Locked)
                               << u"Espere unos segundos"_s;
    // Code 1062 decides Duplicate even though the text contains "is full", which would otherwise
    // point to DiskFull.
    QTest::newRow("code wins over words") << u"1062"_s << u"Duplicate entry 'is full'"_s
                                          << int(Cause::Duplicate) << u"no se puede repetir"_s;
    // An unmapped code gives Other and no advice paragraph.
    QTest::newRow("syntax error") << u"1064"_s << u"You have an error in your SQL syntax"_s
                                  << int(Cause::Other) << QString();
}

void DatabaseTest::causesFromDriverCodesAndTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(int, cause);
    QFETCH(QString, advice);
    // Built directly from a message, the driver text, the statement and the code; no database is
    // involved.
    const DbError error(u"Error al ejecutar la consulta en la base de datos."_s, text,
                        u"INSERT INTO USR_BTR VALUES (?)"_s, code);
    QCOMPARE(int(error.cause()), cause);
    const QString shown = error.userText();
    QVERIFY2(shown.startsWith(u"Error al ejecutar la consulta en la base de datos."_s),
             qPrintable(shown));
    // The driver's own words stay, as the detail under the explanation.
    QVERIFY2(shown.endsWith(u"Detalle: "_s + text), qPrintable(shown));
    // Without advice, the only blank line separates the explanation from the detail; with advice,
    // its phrase must appear in the text.
    if (advice.isEmpty())
        QCOMPARE(shown.count(u"\n\n"_s), 1);
    else
        QVERIFY2(shown.contains(advice), qPrintable(shown));
}

void DatabaseTest::realErrorsSpeakSpanish()
{
    QSqlDatabase db = m_db->db();
    // A second row under the same key.
    auto duplicate =
        failureOf([&] { run(db, u"INSERT INTO TST_CTR (ID_CTR, VAL_CTR) VALUES (1, 5)"_s); });
    // Id 1 already exists from init(), so the insert must fail as Duplicate.
    QVERIFY(duplicate);
    QCOMPARE(duplicate->cause(), Cause::Duplicate);
    QVERIFY(duplicate->userText().contains(u"no se puede repetir"_s));

    if (m_db->isMariaDb()) {
        // 300 characters into VARCHAR(8). SQLite does not enforce VARCHAR lengths, so this case
        // runs only on MariaDB.
        auto tooLong = failureOf([&] {
            run(db, u"INSERT INTO TST_LOG (TAG_LOG, VAL_LOG) VALUES (?, 1)"_s,
                {QString(300, u'x')});
        });
        QVERIFY(tooLong);
        QCOMPARE(tooLong->cause(), Cause::TooLong);
        // Makes the session read-only so the update below fails.
        run(db, u"SET SESSION TRANSACTION READ ONLY"_s);
    } else {
        // No room left: the file may not grow past the pages it has.
        const int pages = scalar(db, u"PRAGMA page_count"_s).toInt();
        // With the page limit at the current count, fifty inserts of 4 KiB blobs must run out of
        // room.
        run(db, u"PRAGMA max_page_count = "_s + QString::number(pages));
        auto full = failureOf([&] {
            for (int i = 0; i < 50; ++i)
                run(db, u"INSERT INTO TST_LOG (TAG_LOG, VAL_LOG) VALUES (?, ?)"_s,
                    {QString(8, u'y'), QByteArray(4096, 'z')});
        });
        QVERIFY(full);
        QCOMPARE(full->cause(), Cause::DiskFull);
        QVERIFY2(full->userText().contains(u"No queda espacio"_s), qPrintable(full->userText()));
        QVERIFY(full->userText().contains(u"Detalle: "_s));
        // Restores a large page limit before switching the connection to read-only.
        run(db, u"PRAGMA max_page_count = 1073741823"_s);
        run(db, u"PRAGMA query_only = ON"_s);
    }
    // Both engines now refuse writes, so the same update must map to ReadOnly.
    auto readOnly =
        failureOf([&] { run(db, u"UPDATE TST_CTR SET VAL_CTR = 7 WHERE ID_CTR = 1"_s); });
    QVERIFY(readOnly);
    QCOMPARE(readOnly->cause(), Cause::ReadOnly);
    QVERIFY2(readOnly->userText().contains(u"solo lectura"_s), qPrintable(readOnly->userText()));
    // Restores writing so later statements and cleanup work.
    run(db,
        m_db->isMariaDb() ? u"SET SESSION TRANSACTION READ WRITE"_s : u"PRAGMA query_only = OFF"_s);
    // None of the failed statements changed the counter.
    QCOMPARE(scalar(db, u"SELECT VAL_CTR FROM TST_CTR WHERE ID_CTR = 1"_s).toInt(), 0);
}

void DatabaseTest::lostConnectionIsOpenedAgain()
{
    if (!m_db->isMariaDb())
        QSKIP("an embedded database has no connection to lose");
    // A separate connection, killed by its server id from the fixture's own connection.
    QSqlDatabase station = m_db->openSecondConnection();
    const qint64 id = scalar(station, u"SELECT CONNECTION_ID()"_s).toLongLong();
    run(m_db->db(), u"KILL CONNECTION "_s + QString::number(id));
    auto lost = failureOf([&] { scalar(station, u"SELECT VAL_CTR FROM TST_CTR"_s); });
    QVERIFY(lost);
    // The first statement after the kill reports the loss instead of reconnecting silently.
    QCOMPARE(lost->cause(), Cause::ConnectionLost);
    QVERIFY2(lost->userText().contains(u"Se perdio la conexion"_s), qPrintable(lost->userText()));
    // The user's next try works again.
    QCOMPARE(scalar(station, u"SELECT VAL_CTR FROM TST_CTR"_s).toInt(), 0);
    // The retry answered on a new server connection, so the handle reopened itself.
    QVERIFY(scalar(station, u"SELECT CONNECTION_ID()"_s).toLongLong() != id);
}

// A committed sale is on disk before its receipt prints: in WAL mode only
// FULL syncs at every commit (NORMAL may roll the last commits back).
void DatabaseTest::commitsSurviveAPowerCut()
{
    if (m_db->isMariaDb())
        QSKIP("the server flushes at commit by its own default");
    // WAL mode with synchronous 2 (FULL), checked on the fixture connection and on a fresh one, so
    // every open applies it.
    QCOMPARE(scalar(m_db->db(), u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
    QCOMPARE(scalar(m_db->db(), u"PRAGMA synchronous"_s).toInt(), 2); // FULL
    QSqlDatabase station = m_db->openSecondConnection();
    QCOMPARE(scalar(station, u"PRAGMA synchronous"_s).toInt(), 2);
}

// Without statistics the planner scans where an index would do: a used,
// unanalyzed table gets them when the station refreshes.
void DatabaseTest::plannerStatisticsAreKept()
{
    if (m_db->isMariaDb())
        QSKIP("the server keeps its own statistics");
    const QSqlDatabase db = m_db->db();
    run(db, u"CREATE INDEX IX_TST_LOG ON TST_LOG (TAG_LOG)"_s);
    for (int i = 0; i < 200; ++i)
        run(db, u"INSERT INTO TST_LOG (TAG_LOG, VAL_LOG) VALUES (?, ?)"_s,
            {u"T%1"_s.arg(i % 7), i});
    // A query filtering on the indexed column, so the table counts as used.
    scalar(db, u"SELECT COUNT(*) FROM TST_LOG WHERE TAG_LOG = 'T3'"_s);
    const auto analyzed = [&] {
        // sqlite_stat1 exists only after ANALYZE, and it must hold a row for this index.
        return exists(db, u"SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'"_s) &&
               exists(db, u"SELECT 1 FROM sqlite_stat1 WHERE idx = 'IX_TST_LOG'"_s);
    };
    QVERIFY(!analyzed());
    // The refresh must create statistics for a table that is used but not yet analysed.
    refreshPlannerStatistics(db, false);
    QVERIFY(analyzed());
}

void DatabaseTest::transactionCommitsOrRollsBack()
{
    QSqlDatabase db = m_db->db();
    QSqlDatabase other = m_db->openSecondConnection();
    {
        // Destroyed without commit(), so the update must be rolled back.
        Transaction tx(db);
        run(db, u"UPDATE TST_CTR SET VAL_CTR = 1 WHERE ID_CTR = 1"_s);
        // Left without commit (an early return, an exception).
    }
    QCOMPARE(scalar(other, u"SELECT VAL_CTR FROM TST_CTR"_s).toInt(), 0);
    try {
        Transaction tx(db);
        run(db, u"UPDATE TST_CTR SET VAL_CTR = 2 WHERE ID_CTR = 1"_s);
        // The duplicate key throws before commit, and unwinding discards the earlier update as
        // well.
        run(db, u"INSERT INTO TST_CTR (ID_CTR, VAL_CTR) VALUES (1, 9)"_s);
        tx.commit();
        QFAIL("the duplicate key went through");
    } catch (const DbError &) {
    }
    QCOMPARE(scalar(other, u"SELECT VAL_CTR FROM TST_CTR"_s).toInt(), 0);
    {
        Transaction tx(db);
        run(db, u"UPDATE TST_CTR SET VAL_CTR = 3 WHERE ID_CTR = 1"_s);
        tx.commit();
    }
    // Only the committed update reaches the other connection.
    QCOMPARE(scalar(other, u"SELECT VAL_CTR FROM TST_CTR"_s).toInt(), 3);
}

void DatabaseTest::writeTransactionTakesTheLockAtOnce()
{
    if (m_db->isMariaDb())
        QSKIP("MariaDB locks rows, not the database");
    QSqlDatabase other = m_db->openSecondConnection();
    // The other connection gives up after 50 ms, so each blocked write fails quickly with Locked.
    setLockWaitLimit(other, 50);
    const auto otherWrites = [&] {
        return failureOf([&] { run(other, u"UPDATE TST_CTR SET VAL_CTR = VAL_CTR + 1"_s); });
    };
    {
        // Only reading so far, yet another station already waits behind it.
        Transaction tx(m_db->db());
        scalar(m_db->db(), u"SELECT VAL_CTR FROM TST_CTR"_s);
        // A default Transaction takes the write lock when it begins, so the other write is blocked
        // though nothing was written yet.
        const auto blocked = otherWrites();
        QVERIFY(blocked);
        QCOMPARE(blocked->cause(), Cause::Locked);
        tx.commit();
    }
    // After commit the other write succeeds, bringing the counter to 1.
    QVERIFY(!otherWrites());
    {
        // A transaction that only reads leaves writers alone.
        Transaction tx(m_db->db(), Transaction::Intent::ReadOnly);
        scalar(m_db->db(), u"SELECT VAL_CTR FROM TST_CTR"_s);
        // A ReadOnly transaction takes no write lock, so this write succeeds too.
        QVERIFY(!otherWrites());
        tx.commit();
    }
    // Two successful increments from the other connection, so the counter reads 2.
    QCOMPARE(scalar(m_db->db(), u"SELECT VAL_CTR FROM TST_CTR"_s).toInt(), 2);
}

void DatabaseTest::lockMakesAStatementWaitWithBusyCursor()
{
    if (m_db->isMariaDb())
        QSKIP("the server waits for row locks itself");
    // The holder takes the lock for 600 ms and prints "held" once it has it.
    QProcess *holder = startLoop({u"hold"_s, u"600"_s});
    QVERIFY(holder->waitForReadyRead(10000));
    QCOMPARE(holder->readLine().trimmed(), QByteArray("held"));
    // The cursor must be clear before timing starts, so a leftover cursor is not taken as a sign
    // of waiting.
    QTRY_VERIFY(!QGuiApplication::overrideCursor());
    QElapsedTimer waited;
    waited.start();
    // The update waits for the holder rather than failing, since the lock is released well within
    // the wait limit.
    run(m_db->db(), u"UPDATE TST_CTR SET VAL_CTR = 5 WHERE ID_CTR = 1"_s);
    QVERIFY2(waited.elapsed() >= 300, qPrintable(QString::number(waited.elapsed())));
    // The wait showed the busy cursor, which goes once the event loop runs again.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QTRY_VERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(finished(holder));
    QCOMPARE(holder->exitCode(), 0);
    // Our update ran after the holder released the lock, so its 5 is the final value; the holder
    // logged one 'hold' row.
    QCOMPARE(scalar(m_db->db(), u"SELECT VAL_CTR FROM TST_CTR"_s).toInt(), 5);
    QCOMPARE(scalar(m_db->db(), u"SELECT COUNT(*) FROM TST_LOG WHERE TAG_LOG = 'hold'"_s).toInt(),
             1);
}

void DatabaseTest::lockWaitIsBounded()
{
    if (m_db->isMariaDb())
        QSKIP("the server waits for row locks itself");
    // The lock is held for 5000 ms while the limit below is 300 ms, so the update has to give up.
    QProcess *holder = startLoop({u"hold"_s, u"5000"_s});
    QVERIFY(holder->waitForReadyRead(10000));
    setLockWaitLimit(m_db->db(), 300);
    QElapsedTimer waited;
    waited.start();
    auto locked = failureOf([&] { run(m_db->db(), u"UPDATE TST_CTR SET VAL_CTR = 5"_s); });
    const qint64 elapsed = waited.elapsed();
    // Restored before the checks, since a failing check returns from the test at once.
    setLockWaitLimit(m_db->db(), kLockWaitMilliseconds);
    QVERIFY(locked);
    QCOMPARE(locked->cause(), Cause::Locked);
    // About 300 ms is expected; the range from 250 ms to 4 s allows for timer coarseness while
    // still proving the wait did not last the holder's 5 s.
    QVERIFY2(elapsed >= 250 && elapsed < 4000, qPrintable(QString::number(elapsed)));
    QVERIFY2(locked->userText().contains(u"otra estacion"_s), qPrintable(locked->userText()));
    // The busy cursor is removed after a failed wait too.
    QTRY_VERIFY(!QGuiApplication::overrideCursor());
}

void DatabaseTest::twoProcessesWriteInTurn()
{
    // Two processes run 250 rounds each against the same counter.
    constexpr int rounds = 250;
    QProcess *first = startLoop({u"rounds"_s, QString::number(rounds), u"A"_s});
    QProcess *second = startLoop({u"rounds"_s, QString::number(rounds), u"B"_s});
    for (QProcess *p : {first, second}) {
        QVERIFY(finished(p));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    }
    // Every read-then-write saw the other's writes: nothing lost, no number twice.
    QSqlDatabase db = m_db->db();
    // 500 increments in all means no update was lost to the other process.
    QCOMPARE(scalar(db, u"SELECT VAL_CTR FROM TST_CTR"_s).toInt(), 2 * rounds);
    // 500 distinct logged values means no value was read and written twice.
    QCOMPARE(scalar(db, u"SELECT COUNT(DISTINCT VAL_LOG) FROM TST_LOG"_s).toInt(), 2 * rounds);
    // Each tag has exactly its own 250 rows.
    for (const QString &tag : {u"A"_s, u"B"_s})
        QCOMPARE(scalar(db, u"SELECT COUNT(*) FROM TST_LOG WHERE TAG_LOG = ?"_s, {tag}).toInt(),
                 rounds);
}

QTEST_MAIN(DatabaseTest)
#include "tst_database.moc"
