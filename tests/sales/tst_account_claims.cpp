/*
 * Exercises AccountStore's claim, read, conditional save and table release against a test database
 * built from the demo schema. initTestCase creates the schema once and adds two group-6 waiters.
 * init then resets every account of tables 1 and 2 to the free state 'FC', so each test starts
 * from the same rows. Tests that open a second connection act as another station, showing that the
 * conditional writes in claim and saveIfUnchanged decide who wins, not the earlier reads. setState
 * forces the shared account into a chosen state and owner before a claim.
 */
#include "TestDatabase.h"

#include "frame/Db.h"
#include "schema/Initializer.h"
#include "tables/AccountStore.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// User ids of the two inserted waiters; 61 is the row named PEDRO DIAZ, the name an OtherWaiter
// refusal reports.
constexpr int Waiter = 60;
constexpr int OtherWaiter = 61;

// The demo restaurant's first table, account A, used by every test.
const AccountKey Account{.table = 1, .account = 0};

// Builds a claim request from user, group, working id and change stamp, with date, shift, register
// and time fixed so stored values can be checked; distinct stamps show whose write landed.
AccountOpening opening(int user, int group, int workingId, int stamp)
{
    return {.userId = user,
            .userGroup = group,
            .workingId = workingId,
            .changeStamp = stamp,
            .workingDate = QDate(2026, 3, 10),
            .shift = 1,
            .cashRegister = 1,
            .now = u"08:15:00 PM"_s};
}

} // namespace

class TestAccountClaims : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void twoStationsOneWinner();
    void freeAccountStartsClean();
    void waiterRule_data();
    void waiterRule();
    void staleSaveIsRefused();
    void releaseTurnsOpenAccountsPending();

private:
    void setState(const QString &state, int waiter);

    std::unique_ptr<test::TestDatabase> m_db;
};

void TestAccountClaims::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    schema::initialize(m_db->db(), {.demo = true, .adminPassword = u"clave-de-prueba"_s});
    // Both waiters are inserted in group 6, the group the tests pass when claiming as a waiter.
    run(m_db->db(),
        u"INSERT INTO DAT_USR (ID_USR, USN_USR, NMR_USR, COD_USG, EST_USR) "
        "VALUES (?, 'JUAN', 'JUAN PEREZ', 6, 1), (?, 'PEDRO', 'PEDRO DIAZ', 6, 1)"_s,
        {Waiter, OtherWaiter});
}

void TestAccountClaims::cleanupTestCase()
{
    m_db.reset();
}

// Every test starts from the two first tables with all accounts free.
void TestAccountClaims::init()
{
    // Checked again here so each test skips rather than running on a database that could not be
    // set up.
    QUENDRA_REQUIRE_DATABASE(*m_db);
    // Clears state, owner and working id and restores NOM_TEMP from NOM_ORG for all accounts of
    // tables 1 and 2, so one test's claims never reach the next.
    run(m_db->db(),
        u"UPDATE DAT_FAC2 SET EST_FAC = 'FC', COD_EDM = 0, ID_FAC = 0, COD_CAMARERO = 0, "
        "NOM_TEMP = NOM_ORG WHERE COD_MSS IN (1, 2)"_s);
}

void TestAccountClaims::setState(const QString &state, int waiter)
{
    // Working id -77 is the value a reclaimed pending account is expected to keep.
    run(m_db->db(),
        u"UPDATE DAT_FAC2 SET EST_FAC = ?, COD_CAMARERO = ?, ID_FAC = -77 "
        "WHERE COD_MSS = ? AND COD_CTA = ?"_s,
        {state, waiter, Account.table, Account.account});
}

void TestAccountClaims::twoStationsOneWinner()
{
    QSqlDatabase other = m_db->openSecondConnection();
    // Both stations read the free row before either writes: the conditional
    // write, not the read, must decide.
    const AccountRow seenByFirst = *AccountStore::read(m_db->db(), Account);
    const AccountRow seenBySecond = *AccountStore::read(other, Account);
    QCOMPARE(seenByFirst.state, u"FC"_s);
    QCOMPARE(seenBySecond.changeStamp, seenByFirst.changeStamp);

    // The first claim turns the row to 'TB' with its working id and stamp; the second, though it
    // read a free row, gets OpenElsewhere and leaves the first's values in place.
    const auto first = AccountStore::claim(m_db->db(), Account, opening(1, 1, -100, 11));
    const auto second = AccountStore::claim(other, Account, opening(Waiter, 6, -200, 22));
    QCOMPARE(first.outcome, AccountStore::ClaimOutcome::Claimed);
    QCOMPARE(second.outcome, AccountStore::ClaimOutcome::OpenElsewhere);
    const AccountRow stored = *AccountStore::read(m_db->db(), Account);
    QCOMPARE(stored.state, u"TB"_s);
    QCOMPARE(stored.workingId, -100);
    QCOMPARE(stored.changeStamp, 11);
}

void TestAccountClaims::freeAccountStartsClean()
{
    // Leftover customer, discount and flag values are planted on the free account so the claim can
    // be seen to reset them.
    run(m_db->db(),
        u"UPDATE DAT_FAC2 SET NOM_CLT = 'CLIENTE ANTERIOR', COD_CLT = 9, DES_FAC = 15, "
        "PEF_FAC = 500, EDI_FAC = 1, EDI2_FAC = 1, COD_NCCL = 44, NCTP_CLT = 2, COD_MND = 2 "
        "WHERE COD_MSS = ? AND COD_CTA = ?"_s,
        {Account.table, Account.account});
    QCOMPARE(AccountStore::claim(m_db->db(), Account, opening(1, 1, -5, 3)).outcome,
             AccountStore::ClaimOutcome::Claimed);
    const auto r = firstRow(m_db->db(),
                            u"SELECT NOM_CLT, COD_CLT, DES_FAC, PEF_FAC, EDI_FAC, EDI2_FAC, "
                            "COD_NCCL, NCTP_CLT, COD_MND, IMP_FAC, ID_FAC, FCH_FAC, COD_CAMARERO "
                            "FROM DAT_FAC2 WHERE COD_MSS = ? AND COD_CTA = ?"_s,
                            {Account.table, Account.account});
    QVERIFY(r);
    // Expected after the claim: name a single space, customer code 1, discounts and flags 0,
    // NCTP_CLT and currency 1, IMP_FAC equal to DAT_PMT's IMP_PMT, and the opening's working id,
    // date and user.
    QCOMPARE(r->value(0).toString(), u" "_s);
    QCOMPARE(r->value(1).toInt(), 1);
    QCOMPARE(r->value(2).toDouble(), 0.0);
    QCOMPARE(r->value(3).toDouble(), 0.0);
    QCOMPARE(r->value(4).toInt(), 0);
    QCOMPARE(r->value(5).toInt(), 0);
    QCOMPARE(r->value(6).toInt(), 0);
    QCOMPARE(r->value(7).toInt(), 1);
    QCOMPARE(r->value(8).toInt(), 1);
    QCOMPARE(r->value(9).toDouble(),
             scalar(m_db->db(), u"SELECT IMP_PMT FROM DAT_PMT"_s).toDouble());
    QCOMPARE(r->value(10).toInt(), -5);
    QCOMPARE(r->value(11).toDate(), QDate(2026, 3, 10));
    QCOMPARE(r->value(12).toInt(), 1);
}

// Each row sets the account's state and owner, then claims as a user of a group; outcome holds the
// ClaimOutcome as an int. In these rows groups 5 and 6 are held to their own pending accounts,
// group 4 takes another waiter's, and a 'TB' account is refused even to group 1.
void TestAccountClaims::waiterRule_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("outcome");

    using O = AccountStore::ClaimOutcome;
    QTest::newRow("waiter reopens his own pending account")
        << u"PR"_s << Waiter << Waiter << 6 << int(O::Claimed);
    QTest::newRow("waiter may not open another waiter's")
        << u"PR"_s << OtherWaiter << Waiter << 6 << int(O::OtherWaiter);
    QTest::newRow("group 5 is a waiter too")
        << u"PR"_s << OtherWaiter << Waiter << 5 << int(O::OtherWaiter);
    QTest::newRow("supervisor opens any pending account")
        << u"PR"_s << OtherWaiter << 1 << 4 << int(O::Claimed);
    QTest::newRow("an account open elsewhere is refused to everyone")
        << u"TB"_s << Waiter << 1 << 1 << int(O::OpenElsewhere);
    QTest::newRow("a free account is anyone's")
        << u"FC"_s << OtherWaiter << Waiter << 6 << int(O::Claimed);
}

void TestAccountClaims::waiterRule()
{
    QFETCH(QString, state);
    QFETCH(int, owner);
    QFETCH(int, user);
    QFETCH(int, group);
    QFETCH(int, outcome);

    setState(state, owner);
    const auto claim = AccountStore::claim(m_db->db(), Account, opening(user, group, -9, 99));
    QCOMPARE(int(claim.outcome), outcome);
    // An OtherWaiter refusal must also carry the owning waiter's full name from his user row.
    if (claim.outcome == AccountStore::ClaimOutcome::OtherWaiter)
        QCOMPARE(claim.waiterName, u"PEDRO DIAZ"_s);
    const AccountRow stored = *AccountStore::read(m_db->db(), Account);
    // On success the row becomes 'TB'; on refusal the claim must leave the state as set.
    if (claim.outcome == AccountStore::ClaimOutcome::Claimed) {
        QCOMPARE(stored.state, u"TB"_s);
        // A pending account keeps its lines' working id.
        QCOMPARE(stored.workingId, state == u"PR"_s ? -77 : -9);
    } else {
        QCOMPARE(stored.state, state);
    }
}

void TestAccountClaims::staleSaveIsRefused()
{
    QSqlDatabase other = m_db->openSecondConnection();
    const AccountRow row = *AccountStore::read(m_db->db(), Account);
    // The other station saves first with the stamp both read and moves it to 500; the first
    // station's save, still carrying the old stamp, must fail and change nothing.
    QVERIFY(AccountStore::saveIfUnchanged(other, row.rowId, row.changeStamp, 500,
                                          {u"NOM_TEMP = ?"_s}, {u"MESA DE JUAN"_s}));
    QVERIFY(!AccountStore::saveIfUnchanged(m_db->db(), row.rowId, row.changeStamp, 600,
                                           {u"NOM_TEMP = ?"_s}, {u"MESA DE PEDRO"_s}));
    const AccountRow stored = *AccountStore::read(m_db->db(), Account);
    QCOMPARE(stored.name, u"MESA DE JUAN"_s);
    QCOMPARE(stored.changeStamp, 500);
}

void TestAccountClaims::releaseTurnsOpenAccountsPending()
{
    setState(u"TB"_s, Waiter);
    run(m_db->db(), u"UPDATE DAT_FAC2 SET EST_FAC = 'TB' WHERE COD_MSS = 2 AND COD_CTA = 0"_s);
    // Releasing table 1 returns 1 for its one open account, now pending 'PR', while table 2's open
    // account stays 'TB'; the waiter can then claim the pending account again.
    QCOMPARE(AccountStore::releaseTable(m_db->db(), Account.table), 1);
    QCOMPARE(AccountStore::read(m_db->db(), Account)->state, u"PR"_s);
    QCOMPARE(AccountStore::read(m_db->db(), {.table = 2, .account = 0})->state, u"TB"_s);
    QCOMPARE(AccountStore::claim(m_db->db(), Account, opening(Waiter, 6, -1, 7)).outcome,
             AccountStore::ClaimOutcome::Claimed);
}

QTEST_GUILESS_MAIN(TestAccountClaims)
#include "tst_account_claims.moc"
