// Closings by several stations at once, and closings killed half way: every
// invoice keeps its lines, every used receipt number belongs to exactly one
// invoice, and nothing another station is taking gets lost. On a cluster the
// stations are spread over its nodes, and one node dies under them.
#include "TestDatabase.h"

#include "frame/Db.h"
#include "schema/Initializer.h"
#include "schema/StockSummary.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace quendra;

// Each station is a separate process running QUENDRA_CLOSING_STATION, started with a program
// folder, a table and a number of closings. All guarantees are checked afterwards on the database.
class TestClosingGuarantees : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fourStationsShareOneSequence();
    void killedClosingsLeaveNoHalfWork();
    void stationsGoOnWhileANodeDies();

private:
    void receiptSequence(int numbers);
    // Lines of an account another station is still taking (table 9).
    int bystanderLines();
    // Station of table t works on node t - 1 of a cluster (round robin).
    QProcess *startStation(int table, int closings);
    QString stationFolder(int table) const;
    void expectSameChecksumsOnEveryNode();
    qint64 count(const QString &sql) const;
    void checkNothingHalfDone();

    std::unique_ptr<test::TestDatabase> m_db;
    QList<QProcess *> m_stations;
};

void TestClosingGuarantees::init()
{
    // Built in init, not initTestCase, so every test starts from a freshly initialised demo
    // schema.
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    schema::initialize(m_db->db(), {.demo = true, .adminPassword = u"clave-de-prueba"_s});
    // A single database gets one program folder. A cluster gets one folder per node, named node0,
    // node1 and so on, each written for its node. The loop's nodeCount check makes it run zero
    // times when there is only one node.
    if (m_db->nodeCount() < 2)
        m_db->writeProgramFolder(m_db->folder());
    for (int node = 0; node < m_db->nodeCount() && m_db->nodeCount() >= 2; ++node)
        m_db->writeProgramFolder(m_db->folder() + u"/node%1"_s.arg(node), node);
}

void TestClosingGuarantees::cleanup()
{
    // Each station is killed and waited for before deletion, so no child process outlives the
    // test.
    for (QProcess *station : std::as_const(m_stations)) {
        station->kill();
        station->waitForFinished();
        delete station;
    }
    m_stations.clear();
    m_db.reset();
}

void TestClosingGuarantees::receiptSequence(int numbers)
{
    const QSqlDatabase db = m_db->db();
    // Replaces every receipt range with a single range of exactly numbers entries. The inserts
    // share one transaction, which matters for the 20000 of killedClosingsLeaveNoHalfWork.
    run(db, u"DELETE FROM NCF_CTL"_s);
    run(db, u"DELETE FROM DAT_NCF"_s);
    run(db,
        u"INSERT INTO DAT_NCF (ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM) "
        "VALUES (1, 'A010010010100000001', 1, ?, 0, 0, 0)"_s,
        {numbers});
    Transaction transaction(db);
    for (int serial = 1; serial <= numbers; ++serial) {
        // The serial is padded to 8 digits, so serial 1000 gives A010010010100001000.
        run(db, u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES (1, ?, 0, 0)"_s,
            {u"A0100100101%1"_s.arg(serial, 8, 10, QChar(u'0'))});
    }
    transaction.commit();
}

int TestClosingGuarantees::bystanderLines()
{
    const QSqlDatabase db = m_db->db();
    // Table 9 is never given to a station, so these three 'AJENO' lines under -4242 must survive
    // every run. The returned 3 matches the loop.
    run(db, u"UPDATE DAT_FAC2 SET EST_FAC = 'TB', ID_FAC = -4242 WHERE COD_MSS = 9 AND "
            "COD_CTA = 0"_s);
    for (int i = 0; i < 3; ++i) {
        run(db, u"INSERT INTO FAC_DTA12 (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC) "
                "VALUES (-4242, 1, 1, 'AJENO', 50, 50)"_s);
    }
    return 3;
}

QString TestClosingGuarantees::stationFolder(int table) const
{
    // The embedded file lives in the test's own folder; a cluster's stations
    // each have a folder pointing at their node.
    if (m_db->nodeCount() < 2)
        return m_db->folder();
    // With 3 nodes, table 1 uses node0, table 2 node1, table 3 node2 and table 4 node0 again.
    return m_db->folder() + u"/node%1"_s.arg((table - 1) % m_db->nodeCount());
}

QProcess *TestClosingGuarantees::startStation(int table, int closings)
{
    auto *station = new QProcess;
    m_stations << station;
    station->start(QString::fromLatin1(QUENDRA_CLOSING_STATION),
                   {stationFolder(table), QString::number(table), QString::number(closings)});
    return station;
}

qint64 TestClosingGuarantees::count(const QString &sql) const
{
    return scalar(m_db->db(), sql).toLongLong();
}

void TestClosingGuarantees::checkNothingHalfDone()
{
    // No invoice without lines, and no invoice line without its invoice.
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC F WHERE NOT EXISTS "
                   "(SELECT 1 FROM FAC_DTA L WHERE L.COD_FAC = F.ID_FAC)"_s),
             0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA L WHERE NOT EXISTS "
                   "(SELECT 1 FROM DAT_FAC F WHERE F.ID_FAC = L.COD_FAC)"_s),
             0);
    // Used numbers and invoices match one to one.
    QCOMPARE(count(u"SELECT COUNT(*) FROM NCF_CTL N WHERE USD_NCF = 1 AND NOT EXISTS "
                   "(SELECT 1 FROM DAT_FAC F WHERE F.COD_NCCL = N.ID_NCCL)"_s),
             0);
    // No used number lacks an invoice, and the invoices tied to used numbers equal all invoices.
    // The distinct counts of COD_NCCL and IDN_FAC equal the invoice count, so no two invoices
    // share either value.
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC F JOIN NCF_CTL N ON N.ID_NCCL = F.COD_NCCL "
                   "WHERE N.USD_NCF = 1"_s),
             count(u"SELECT COUNT(*) FROM DAT_FAC"_s));
    QCOMPARE(count(u"SELECT COUNT(DISTINCT COD_NCCL) FROM DAT_FAC"_s),
             count(u"SELECT COUNT(*) FROM DAT_FAC"_s));
    QCOMPARE(count(u"SELECT COUNT(DISTINCT IDN_FAC) FROM DAT_FAC"_s),
             count(u"SELECT COUNT(*) FROM DAT_FAC"_s));
    // A closed account took its working lines with it.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 L JOIN DAT_FAC2 A ON L.COD_FAC = A.ID_FAC "
                   "WHERE A.EST_FAC = 'FC'"_s),
             0);
    // A working line may remain only under a negative id, as the bystander's -4242 does.
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC >= 0"_s), 0);
    // Stock totals must agree with the movements the closings wrote.
    QVERIFY(schema::StockSummary::differences(m_db->db()).isEmpty());
}

void TestClosingGuarantees::fourStationsShareOneSequence()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    constexpr int Stations = 4;
    constexpr int Closings = 250;
    // Exactly one receipt number per closing, 1000 in all, so none may be left unused afterwards.
    receiptSequence(Stations * Closings);
    const int bystander = bystanderLines();
    for (int table = 1; table <= Stations; ++table)
        startStation(table, Closings);
    for (QProcess *station : std::as_const(m_stations)) {
        // Each station gets up to 600000 ms, ten minutes. Its stderr is shown if it exits with a
        // non-zero code.
        QVERIFY(station->waitForFinished(600000));
        QVERIFY2(station->exitCode() == 0, station->readAllStandardError().constData());
    }

    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC"_s), Stations * Closings);
    QCOMPARE(count(u"SELECT COUNT(*) FROM NCF_CTL WHERE USD_NCF = 0"_s), 0);
    // Each station's round r wrote 2 + r % 3 lines.
    int linesPerStation = 0;
    // Rounds 0 to 248 make 83 cycles of 2, 3 and 4 lines, which is 747. Round 249 adds 2, giving
    // 749 per station and 2996 for the four.
    for (int round = 0; round < Closings; ++round)
        linesPerStation += 2 + round % 3;
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA"_s), Stations * linesPerStation);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -4242"_s), bystander);
    checkNothingHalfDone();
}

void TestClosingGuarantees::killedClosingsLeaveNoHalfWork()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    receiptSequence(20000);
    const int bystander = bystanderLines();
    auto *random = QRandomGenerator::global();
    for (int kill = 0; kill < 50; ++kill) {
        // A million closings means the station never finishes by itself; every run ends by the
        // kill below.
        QProcess *station = startStation(1, 1000000);
        QVERIFY(station->waitForStarted());
        // Some kills land before the first closing, most in the middle of one.
        QTest::qWait(int(random->bounded(30, 250)));
        // A station already gone has no pid: kill(0) would take the whole
        // process group, the test runner included.
        const qint64 pid = station->processId();
        QVERIFY2(pid > 0, station->readAllStandardError().constData());
        ::kill(pid_t(pid), SIGKILL);
        QVERIFY(station->waitForFinished(10000));
    }
    // At least some closings committed across the 50 runs, so the checks below look at real
    // invoices.
    QVERIFY(count(u"SELECT COUNT(*) FROM DAT_FAC"_s) > 0);
    checkNothingHalfDone();
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -4242"_s), bystander);

    // The station comes back and goes on closing.
    const qint64 before = count(u"SELECT COUNT(*) FROM DAT_FAC"_s);
    // After the kills, a fresh station on the same table must add exactly its 5 invoices.
    QProcess *station = startStation(1, 5);
    QVERIFY(station->waitForFinished(60000));
    QVERIFY2(station->exitCode() == 0, station->readAllStandardError().constData());
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC"_s), before + 5);
    checkNothingHalfDone();
}

void TestClosingGuarantees::stationsGoOnWhileANodeDies()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    const QString script = qEnvironmentVariable("QUENDRA_TEST_GALERA_SCRIPT");
    const QString clusterDir = qEnvironmentVariable("QUENDRA_TEST_GALERA_DIR");
    if (m_db->nodeCount() < 3 || script.isEmpty() || clusterDir.isEmpty())
        QSKIP("needs the 3-node test cluster (QUENDRA_TEST_GALERA_SCRIPT / _DIR)");
    constexpr int Closings = 120;
    // Two stations of 120 closings, with one receipt number for each.
    receiptSequence(2 * Closings);
    // Tables 1 and 2 close on nodes 1 and 2; node 3 dies and comes back.
    int closed = 0;
    for (int table = 1; table <= 2; ++table) {
        QProcess *station = startStation(table, Closings);
        // Adds the number of times "closed" appears in each chunk of the station's output.
        connect(station, &QProcess::readyReadStandardOutput, this, [station, &closed] {
            closed += int(station->readAllStandardOutput().count("closed"));
        });
    }
    // Waits for at least 20 closings, so node 3 dies while both stations are in the middle of
    // their runs.
    QTRY_VERIFY_WITH_TIMEOUT(closed >= 20, 60000);
    // Node 3 is index 2, where neither table 1 nor table 2 works.
    QCOMPARE(QProcess::execute(script, {u"kill"_s, clusterDir, u"3"_s}), 0);
    for (QProcess *station : std::as_const(m_stations)) {
        QVERIFY(station->waitForFinished(300000));
        QVERIFY2(station->exitCode() == 0, station->readAllStandardError().constData());
    }
    // Both stations finish all 240 closings despite the lost node.
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC"_s), 2 * Closings);
    checkNothingHalfDone();
    // Brings node 3 back, and every node must then hold the same data.
    QCOMPARE(QProcess::execute(script, {u"rejoin"_s, clusterDir, u"3"_s}), 0);
    expectSameChecksumsOnEveryNode();
}

void TestClosingGuarantees::expectSameChecksumsOnEveryNode()
{
    QList<QSqlDatabase> nodes;
    for (int node = 0; node < m_db->nodeCount(); ++node)
        nodes << m_db->openConnectionOnNode(node);
    // Lists the base tables of the current schema from the first node. The same names are then
    // checksummed on every node.
    QSqlQuery tables =
        run(nodes.first(), u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                           "TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'"_s);
    int compared = 0;
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        const QString sql = u"CHECKSUM TABLE `"_s + table + u"`"_s;
        // A read first: the node has applied everything committed before it.
        scalar(nodes.first(), u"SELECT COUNT(*) FROM `"_s + table + u"`"_s);
        QSqlQuery first = run(nodes.first(), sql);
        QVERIFY(first.next());
        for (int node = 1; node < nodes.size(); ++node) {
            scalar(nodes.at(node), u"SELECT COUNT(*) FROM `"_s + table + u"`"_s);
            QSqlQuery other = run(nodes.at(node), sql);
            QVERIFY(other.next());
            // Column 1 of the CHECKSUM TABLE result is the checksum, and column 0 is the table
            // name.
            QVERIFY2(other.value(1) == first.value(1),
                     qPrintable(u"%1 differs on node %2"_s.arg(table).arg(node + 1)));
        }
        ++compared;
    }
    // More than 10 tables must have been compared, so an empty table list cannot pass.
    QVERIFY(compared > 10);
}

QTEST_GUILESS_MAIN(TestClosingGuarantees)
#include "tst_closing_guarantees.moc"
