// Working rows of a program that died are removed by the next program that
// starts; a live session's rows never are. Each "program" here is a session on
// a connection of its own, as on separate workstations.
#include "TestDatabase.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/WorkingRows.h"
#include "frame/WorkingSession.h"
#include "schema/Initializer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using quendra::test::TestDatabase;

namespace {

// Every test claims from CountLines unless it says otherwise; its lines are stored in ICT_DTA
// under COD_ICT, as startWork and linesOf show.
const WorkingRows::Table &Lines = WorkingRows::CountLines;

} // namespace

class WorkingRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startRemovesOnlyWhatDeadSessionsLeft_data();
    void startRemovesOnlyWhatDeadSessionsLeft();
    void eachAbandonedIdIsClearedOnce();
    void adjustmentLinesAreClearedToo();
    void heartbeatKeepsAQuietProgramAlive();
    void sessionTakenForGoneRegistersAgain();
    void claimsDrawFreeIds();

private:
    // A window's working rows: claimed for the session, then written.
    int startWork(const QSqlDatabase &db, const WorkingSession &session, int lines);
    int linesOf(int workingId) const;
    void makeStale(const WorkingSession &session);

    // Rebuilt by init for every test and dropped by cleanup, so no rows carry over from one test
    // to the next.
    std::unique_ptr<TestDatabase> t;
};

void WorkingRowsTest::init()
{
    // A fixed clock and seed make heartbeat times and drawn ids the same on every run.
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    Random::seed(11);
    t = std::make_unique<TestDatabase>();
    // The schema is only built when the database can be reached; each test checks availability
    // before it uses t.
    if (t->unavailable().isEmpty())
        schema::initialize(t->db(), {false, u"clave-de-prueba"_s});
}

void WorkingRowsTest::cleanup()
{
    // The database is dropped before the clock goes back to real time.
    t.reset();
    Clock::reset();
}

int WorkingRowsTest::startWork(const QSqlDatabase &db, const WorkingSession &session, int lines)
{
    // The id is claimed before any line is written, so every line carries a claimed id. With lines
    // = 3 it writes products 1, 2 and 3 under that one id.
    const int id = WorkingRows::claimNew(db, session.id(), Lines);
    for (int product = 1; product <= lines; ++product)
        run(db,
            u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT, "
            u"CDR_ICT, COD_USR1, COD_USR2, COD_EDM) VALUES (?, ?, 0, 0, 0, 0, 0, 1, 0, 0)"_s,
            {id, product});
    return id;
}

int WorkingRowsTest::linesOf(int workingId) const
{
    return scalar(t->db(), u"SELECT COUNT(*) FROM ICT_DTA WHERE COD_ICT = ?"_s, {workingId})
        .toInt();
}

void WorkingRowsTest::makeStale(const WorkingSession &session)
{
    // The heartbeat stopped StaleSeconds and a little more ago.
    run(t->db(), u"UPDATE SIS_SES SET HBT_SES = HBT_SES - ? WHERE ID_SES = ?"_s,
        {WorkingSession::StaleSeconds + 5, session.id()});
}

void WorkingRowsTest::startRemovesOnlyWhatDeadSessionsLeft_data()
{
    // Stale and ended sessions leave rows to remove; alive and quiet ones keep theirs.
    QTest::addColumn<QString>("other"); // how the other program's session stands
    QTest::addColumn<bool>("removed");
    QTest::newRow("killed: heartbeat stopped") << u"stale"_s << true;
    QTest::newRow("ended cleanly") << u"ended"_s << true;
    QTest::newRow("alive") << u"alive"_s << false;
    QTest::newRow("alive, quiet for under the limit") << u"quiet"_s << false;
}

void WorkingRowsTest::startRemovesOnlyWhatDeadSessionsLeft()
{
    QUENDRA_REQUIRE_DATABASE(*t);
    QFETCH(QString, other);
    QFETCH(bool, removed);
    // Each station is its own connection, so each session is opened as a separate program would
    // open it.
    const QSqlDatabase station1 = t->openSecondConnection();
    const QSqlDatabase station2 = t->openSecondConnection();
    auto mine = WorkingSession::begin(station1, u"Inventario"_s);
    auto theirs = WorkingSession::begin(station2, u"Inventario"_s);
    const int myLines = startWork(station1, *mine, 3);
    const int theirLines = startWork(station2, *theirs, 33);
    // A saved count's lines carry its id, never a claim.
    run(t->db(), u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT) VALUES (5, 1)"_s);
    if (other == u"stale"_s)
        makeStale(*theirs);
    else if (other == u"ended"_s)
        theirs->end();
    else if (other == u"quiet"_s)
        run(t->db(), u"UPDATE SIS_SES SET HBT_SES = HBT_SES - ? WHERE ID_SES = ?"_s,
            {WorkingSession::StaleSeconds - 60, theirs->id()});

    // The next program to start cleans up.
    auto next = WorkingSession::begin(t->db(), u"Ventas"_s);
    QCOMPARE(linesOf(theirLines), removed ? 0 : 33);
    QCOMPARE(WorkingRows::isClaimed(t->db(), Lines, theirLines), !removed);
    QCOMPARE(linesOf(myLines), 3);
    QVERIFY(WorkingRows::isClaimed(t->db(), Lines, myLines));
    QCOMPARE(linesOf(5), 1);
    // A gone session that holds nothing more is forgotten.
    QCOMPARE(exists(t->db(), u"SELECT 1 FROM SIS_SES WHERE ID_SES = ?"_s, {theirs->id()}),
             !removed);
    // Everything abandoned was already removed when the session began, so a second pass finds
    // nothing.
    QCOMPARE(WorkingRows::removeAbandoned(t->db()), 0);
}

void WorkingRowsTest::eachAbandonedIdIsClearedOnce()
{
    QUENDRA_REQUIRE_DATABASE(*t);
    auto dead = WorkingSession::begin(t->db(), u"Inventario"_s);
    const int a = startWork(t->db(), *dead, 2);
    const int b = startWork(t->db(), *dead, 4);
    makeStale(*dead);
    const QSqlDatabase station1 = t->openSecondConnection();
    const QSqlDatabase station2 = t->openSecondConnection();
    // Two stations clear the same dead session one after the other.
    const int first = WorkingRows::removeAbandoned(station1);
    const int second = WorkingRows::removeAbandoned(station2);
    // The total is 2 although six lines go, so the result counts ids, and each id is counted by
    // only one of the stations.
    QCOMPARE(first + second, 2);
    QCOMPARE(linesOf(a) + linesOf(b), 0);
}

void WorkingRowsTest::adjustmentLinesAreClearedToo()
{
    QUENDRA_REQUIRE_DATABASE(*t);
    const WorkingRows::Table &adjustments = WorkingRows::AdjustmentLines;
    auto dead = WorkingSession::begin(t->db(), u"Auditoria"_s);
    auto live = WorkingSession::begin(t->db(), u"Auditoria"_s);
    const int abandoned = WorkingRows::claimNew(t->db(), dead->id(), adjustments);
    const int open = WorkingRows::claimNew(t->db(), live->id(), adjustments);
    // 12 has no claim, so it stands for the line of a stored adjustment.
    for (int id : {abandoned, open, 12})
        run(t->db(), u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT) VALUES (?, 1, 2)"_s, {id});
    makeStale(*dead);
    // Only the dead session's claim counts; the live claim and the unclaimed 12 are left.
    QCOMPARE(WorkingRows::removeAbandoned(t->db()), 1);
    const auto count = [this](int id) {
        return scalar(t->db(), u"SELECT COUNT(*) FROM ACT_DTA WHERE COD_ACT = ?"_s, {id}).toInt();
    };
    QCOMPARE(count(abandoned), 0);
    QCOMPARE(count(open), 1);
    QCOMPARE(count(12), 1); // a stored adjustment's line
}

void WorkingRowsTest::heartbeatKeepsAQuietProgramAlive()
{
    QUENDRA_REQUIRE_DATABASE(*t);
    auto session = WorkingSession::begin(t->db(), u"Inventario"_s);
    const int lines = startWork(t->db(), *session, 2);
    makeStale(*session);
    const auto heartbeat = [&] {
        return scalar(t->db(), u"SELECT HBT_SES FROM SIS_SES WHERE ID_SES = ?"_s, {session->id()})
            .toLongLong();
    };
    const qint64 stale = heartbeat();
    // Ticks within the minute write nothing.
    Clock::setFixed(Clock::now().addSecs(WorkingSession::BeatSeconds - 1));
    session->beat();
    QCOMPARE(heartbeat(), stale);
    // Two more seconds pass the interval, so beat() writes the current time, which is at least
    // StaleSeconds + 5 later than the stale value.
    Clock::setFixed(Clock::now().addSecs(2));
    session->beat();
    QVERIFY(heartbeat() >= stale + WorkingSession::StaleSeconds);
    // A second station sees a live session, so nothing is removed.
    QCOMPARE(WorkingRows::removeAbandoned(t->openSecondConnection()), 0);
    QCOMPARE(linesOf(lines), 2);
}

void WorkingRowsTest::sessionTakenForGoneRegistersAgain()
{
    QUENDRA_REQUIRE_DATABASE(*t);
    auto session = WorkingSession::begin(t->db(), u"Inventario"_s);
    const int before = startWork(t->db(), *session, 1);
    makeStale(*session);
    // The session is taken for dead: its one id is cleared and its SIS_SES row removed.
    QCOMPARE(WorkingRows::removeAbandoned(t->openSecondConnection()), 1);
    QVERIFY(!exists(t->db(), u"SELECT 1 FROM SIS_SES WHERE ID_SES = ?"_s, {session->id()}));
    QCOMPARE(linesOf(before), 0);
    // The program comes back (it stood still, it did not die): it beats again
    // and what it claims from then on is its own.
    Clock::setFixed(Clock::now().addSecs(WorkingSession::BeatSeconds));
    // Beating after a full interval registers the session again, so the claim made after it is
    // protected.
    session->beat();
    const int after = startWork(t->db(), *session, 2);
    QCOMPARE(WorkingRows::removeAbandoned(t->openSecondConnection()), 0);
    QCOMPARE(linesOf(after), 2);
}

void WorkingRowsTest::claimsDrawFreeIds()
{
    QUENDRA_REQUIRE_DATABASE(*t);
    auto session = WorkingSession::begin(t->db(), u"Inventario"_s);
    // The first draw after this seed is taken by an old row and by a claim.
    Random::seed(3);
    const int taken = Random::workingId();
    run(t->db(), u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT) VALUES (?, 1)"_s, {taken});
    Random::seed(3);
    const int id = WorkingRows::claimNew(t->db(), session->id(), Lines);
    // Claimed ids are negative, from -10000000 to -1.
    QVERIFY(id < 0 && id >= -10000000);
    QVERIFY(id != taken);
    // This time the same first id is taken by a claim in SIS_WRK, not by a line, and claimNew must
    // skip that too.
    Random::seed(3);
    run(t->db(), u"DELETE FROM ICT_DTA WHERE COD_ICT = ?"_s, {taken});
    run(t->db(), u"INSERT INTO SIS_WRK (TBL_WRK, COD_WRK, COD_SES, INI_WRK) VALUES (?, ?, ?, 0)"_s,
        {QString::fromLatin1(Lines.name), taken, session->id()});
    QVERIFY(WorkingRows::claimNew(t->db(), session->id(), Lines) != taken);
    // Without a session nothing is claimed.
    QVERIFY(!WorkingRows::isClaimed(t->db(), Lines, WorkingRows::claimNew(t->db(), 0, Lines)));
    WorkingRows::release(t->db(), Lines, id);
    QVERIFY(!WorkingRows::isClaimed(t->db(), Lines, id));
}

// No QApplication is created; these tests use only the database.
QTEST_GUILESS_MAIN(WorkingRowsTest)
#include "tst_workingrows.moc"
