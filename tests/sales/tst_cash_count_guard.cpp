#include "TestDatabase.h"

#include "frame/Db.h"
#include "schema/Initializer.h"
#include "session/CashCountGuard.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

Q_DECLARE_METATYPE(quendra::CashCountGuard::Refusal)

namespace {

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

private:
    std::unique_ptr<test::TestDatabase> m_db;
    QSqlDatabase m_local;
    QTemporaryDir m_dir;
};

void TestCashCountGuard::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    schema::initialize(m_db->db(), {.demo = true, .adminPassword = u"clave-de-prueba"_s});
    m_local = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"cash_guard_local"_s);
    m_local.setDatabaseName(m_dir.filePath(u"SIS_BD_LPM.db"_s));
    QVERIFY(m_local.open());
    run(m_local, u"CREATE TABLE DAT_LPM (ID_LPM INTEGER PRIMARY KEY, COD_TRN INTEGER, "
                 "FCH_TRN DATE, COD_CJA INTEGER, COD_EDM INTEGER)"_s);
    run(m_local, u"INSERT INTO DAT_LPM (COD_TRN, FCH_TRN, COD_CJA, COD_EDM) VALUES (1, ?, 2, 0)"_s,
        {Day});
}

void TestCashCountGuard::cleanupTestCase()
{
    m_local.close();
    m_local = {};
    QSqlDatabase::removeDatabase(u"cash_guard_local"_s);
    m_db.reset();
}

void TestCashCountGuard::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    run(m_db->db(), u"DELETE FROM DAT_CDE"_s);
    run(m_db->db(), u"DELETE FROM DAT_FAC"_s);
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
    QCOMPARE(workstation.cashRegister, 2);
    QCOMPARE(CashCountGuard::countExists(m_db->db(), workstation), blocks);
}

void TestCashCountGuard::tableSalesOfRegisterThree()
{
    run(m_db->db(), u"UPDATE DAT_PMT SET FCH_TRN = ?, COD_TRN = 2"_s, {Day.addDays(1)});
    QCOMPARE(ShiftContext::forTableSales(m_local, m_db->db()).cashRegister, 2);
    run(m_local, u"UPDATE DAT_LPM SET COD_CJA = 3"_s);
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

    if (!setup.isEmpty())
        run(m_db->db(), setup, setup.contains(u'?') ? QVariantList{Day} : QVariantList{});
    const ShiftContext shift = ShiftContext::ofWorkstation(m_local);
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
    QSqlDatabase other = m_db->openSecondConnection();
    const ShiftContext shift = ShiftContext::ofWorkstation(m_local);
    CashCountGuard::Refusal refusal = CashCountGuard::Refusal::None;
    const qint64 first = CashCountGuard::startCount(m_db->db(), shift, 1, &refusal);
    QVERIFY(first > 0);
    QCOMPARE(CashCountGuard::startCount(other, shift, 2, &refusal), qint64(0));
    QCOMPARE(refusal, CashCountGuard::Refusal::CountMade);
    QVERIFY(CashCountGuard::countExists(other, shift));
    const auto row = firstRow(m_db->db(), u"SELECT COD_USR1, EST_CDE, MTT_CDE FROM DAT_CDE"_s);
    QCOMPARE(row->value(0).toInt(), 1);
    QCOMPARE(row->value(1).toInt(), 1);
    QCOMPARE(row->value(2).toDouble(), 0.0);
}

QTEST_GUILESS_MAIN(TestCashCountGuard)
#include "tst_cash_count_guard.moc"
