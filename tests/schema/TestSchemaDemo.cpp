/*
 * Checks that the demo data written by schema::initialize with demo set hangs together: accounts
 * under each DAT_MSS row, presentations and their products, references between tables,
 * receipt-number sequences, site and customer rows, and the TaxIds validators. initTestCase builds
 * one TestDatabase and initializes it once. Every later slot reads that database through
 * DEMO_DB(), which runs QUENDRA_REQUIRE_DATABASE before taking its connection. The slots query
 * through run and the schemachecks helpers count and value. Only the last slot writes: it marks
 * one receipt number used through the NCF_CTL2 view and reads the change back on a second
 * connection.
 */
#include "TestSchemaDemo.h"

#include "SchemaChecks.h"
#include "TestDatabase.h"
#include "frame/Money.h"
#include "schema/DemoSite.h"
#include "schema/Initializer.h"
#include "frame/TaxIds.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace schemachecks;
using quendra::test::TestDatabase;

// Opens each test body. The requirement check on the shared TestDatabase comes first because
// initTestCase leaves that database uninitialised when unavailable() reports a reason. Only after
// the check is a local db handle taken for the queries.
#define DEMO_DB()                                                                                  \
    QUENDRA_REQUIRE_DATABASE(*m_db);                                                               \
    const QSqlDatabase db = m_db->db()

// Defaulted here, not in the header, because m_db's unique_ptr needs TestDatabase complete to
// delete it, and this file includes TestDatabase.h.
TestSchemaDemo::TestSchemaDemo() = default;
TestSchemaDemo::~TestSchemaDemo() = default;

void TestSchemaDemo::initTestCase()
{
    // Created even when no server is reachable, so m_db is set before any slot runs. The early
    // return then leaves that database empty.
    m_db = std::make_unique<TestDatabase>();
    if (!m_db->unavailable().isEmpty())
        return;
    schema::InitOptions options;
    options.demo = true;
    // If demoAdded comes back false, this check fails inside initTestCase, and Qt then runs none
    // of the other slots.
    QVERIFY(schema::initialize(m_db->db(), options).demoAdded);
}

void TestSchemaDemo::cleanupTestCase()
{
    m_db.reset();
}

void TestSchemaDemo::everyTableHasItsTenFreeAccounts()
{
    DEMO_DB();
    // Requires at least twenty DAT_MSS rows. Each one must then own exactly ten DAT_FAC2 rows,
    // numbered 0 to 9 by COD_CTA.
    QVERIFY(count(db, u"SELECT COUNT(*) FROM DAT_MSS"_s) >= 20);
    QSqlQuery tables = run(db, u"SELECT ID_MSS FROM DAT_MSS"_s);
    while (tables.next()) {
        const int table = tables.value(0).toInt();
        QSqlQuery accounts =
            run(db,
                u"SELECT COD_CTA, EST_FAC, NOM_TEMP, NOM_ORG, ID_FAC FROM DAT_FAC2 "
                "WHERE COD_MSS = ? ORDER BY COD_CTA"_s,
                {table});
        // expected is both the COD_CTA to match and the caption's letter offset: 0 gives "Cuenta
        // A", 1 gives "Cuenta B", and 9 gives "Cuenta J". The ORDER BY lets the sequence be
        // checked row by row.
        int expected = 0;
        while (accounts.next()) {
            const QString caption = u"Cuenta "_s + QChar(u'A' + expected);
            QCOMPARE(accounts.value(0).toInt(), expected);
            QCOMPARE(accounts.value(1).toString(), u"FC"_s);
            QCOMPARE(accounts.value(2).toString(), caption);
            QCOMPARE(accounts.value(3).toString(), caption);
            QCOMPARE(accounts.value(4).toInt(), 0);
            ++expected;
        }
        // An eleventh row with COD_CTA 10 and caption "Cuenta K" would pass every row check above,
        // so this count is what rejects it, as well as any shortfall.
        QCOMPARE(expected, 10);
    }
    // Exactly one DAT_MSS row has PDP_MSS set.
    QCOMPARE(count(db, u"SELECT COUNT(*) FROM DAT_MSS WHERE PDP_MSS = 1"_s), 1);
}

void TestSchemaDemo::everyClassificationHasPresentationOne()
{
    DEMO_DB();
    // Checked for non-empty first, so the zero counts below cannot pass on an empty DAT_PPP.
    QVERIFY(count(db, u"SELECT COUNT(*) FROM DAT_PPP"_s) > 0);
    // Counts DAT_PPP rows that have no DAT_PPS row with ID_PPS 1 under their ID_PPP. Any such row
    // fails.
    QCOMPARE(count(db, u"SELECT COUNT(*) FROM DAT_PPP WHERE NOT EXISTS (SELECT 1 FROM DAT_PPS "
                       "WHERE DAT_PPS.COD_PPP = DAT_PPP.ID_PPP AND DAT_PPS.ID_PPS = 1)"_s),
             0);
    // Every product hangs under an existing presentation.
    QCOMPARE(
        count(
            db,
            u"SELECT COUNT(*) FROM DAT_PDT LEFT JOIN DAT_PPS ON DAT_PPS.COD_PPP = "
            "DAT_PDT.COD_PPP AND DAT_PPS.ID_PPS = DAT_PDT.COD_PPS WHERE DAT_PPS.ID_PPS IS NULL"_s),
        0);
}

void TestSchemaDemo::defaultProductPresentationsHaveTheirOneProduct()
{
    DEMO_DB();
    // Each presentation flagged PPD_PPS = 1 must have exactly one DAT_PDT row under the same
    // COD_PPP and ID_PPS, and that row must carry the presentation's name, price and APL value.
    QSqlQuery p = run(db, u"SELECT COD_PPP, ID_PPS, NOM_PPS, PRC_PPS, APL_PPS FROM DAT_PPS "
                          "WHERE PPD_PPS = 1"_s);
    int seen = 0;
    while (p.next()) {
        ++seen;
        QSqlQuery products = run(db,
                                 u"SELECT NOM_PDT, PRC_PDT, APL_PDT FROM DAT_PDT WHERE COD_PPP = ? "
                                 "AND COD_PPS = ?"_s,
                                 {p.value(0), p.value(1)});
        QVERIFY(products.next());
        QCOMPARE(products.value(0).toString(), p.value(2).toString());
        // Both prices go through Money::fromVariant, so they are compared as Money values rather
        // than as raw variants.
        QCOMPARE(Money::fromVariant(products.value(1)), Money::fromVariant(p.value(3)));
        QCOMPARE(products.value(2).toInt(), p.value(4).toInt());
        QVERIFY2(!products.next(), "a default-product presentation has more than one product");
    }
    // Fails an empty result, which would otherwise pass the loop without checking anything.
    QVERIFY(seen > 0);
}

void TestSchemaDemo::directDetailAndExtrasExist()
{
    DEMO_DB();
    // At least one product of a DDT_PPP classification must sit in presentation 1. The next check
    // then forbids any such product elsewhere.
    QVERIFY(count(db, u"SELECT COUNT(*) FROM DAT_PDT INNER JOIN DAT_PPP ON DAT_PDT.COD_PPP = "
                      "DAT_PPP.ID_PPP WHERE DAT_PPP.DDT_PPP = 1 AND DAT_PDT.COD_PPS = 1"_s) > 0);
    // A direct-detail classification keeps nothing of its own in its presentations.
    QCOMPARE(count(db, u"SELECT COUNT(*) FROM DAT_PDT INNER JOIN DAT_PPP ON DAT_PDT.COD_PPP = "
                       "DAT_PPP.ID_PPP WHERE DAT_PPP.DDT_PPP = 1 AND DAT_PDT.COD_PPS <> 1"_s),
             0);
    // LIKE '%EXTRA%' matches the word at any position in the name, so exactly one DAT_PPP name may
    // contain it.
    QCOMPARE(count(db, u"SELECT COUNT(*) FROM DAT_PPP WHERE NOM_PPP LIKE '%EXTRA%'"_s), 1);
    QVERIFY(count(db, u"SELECT COUNT(*) FROM DAT_PPS WHERE DDT_PPS = 1"_s) > 0);
}

void TestSchemaDemo::productsReferToExistingRows()
{
    DEMO_DB();
    const QStringList orphans = {
        u"SELECT COUNT(*) FROM DAT_PDT WHERE COD_UND NOT IN (SELECT ID_UND FROM DAT_UND)"_s,
        u"SELECT COUNT(*) FROM DAT_PDT WHERE COD_ZDC NOT IN (SELECT ID_ZDC FROM DAT_ZDC)"_s,
        u"SELECT COUNT(*) FROM GPD_DTA WHERE COD_PDT NOT IN (SELECT ID_PDT FROM DAT_PDT)"_s,
        u"SELECT COUNT(*) FROM DAT_CLT WHERE COD_SCT NOT IN (SELECT ID_SCT FROM DAT_SCT)"_s,
        u"SELECT COUNT(*) FROM DAT_RIO WHERE COD_PRT NOT IN (SELECT ID_PRT FROM DAT_PRT)"_s};
    // Each query counts rows whose reference has no target row. NOT IN does not count rows whose
    // own reference is NULL. The SQL text doubles as the failure message.
    for (const QString &sql : orphans)
        QVERIFY2(count(db, sql) == 0, qPrintable(sql));
    // Every table routes every zone to a printer, so no kitchen ticket is lost.
    QCOMPARE(count(db, u"SELECT COUNT(*) FROM DAT_RIO"_s),
             count(db, u"SELECT COUNT(*) FROM DAT_MSS"_s) *
                 count(db, u"SELECT COUNT(*) FROM DAT_ZDC"_s));
    // The DAT_RIO count above must equal the full product of the two tables, for example 20
    // DAT_MSS rows and 3 DAT_ZDC rows need 60 DAT_RIO rows. GPD_DTA must be non-empty, or its
    // orphan check proves nothing.
    QVERIFY(count(db, u"SELECT COUNT(*) FROM GPD_DTA"_s) > 0);
}

void TestSchemaDemo::receiptNumbersAreWellFormed()
{
    DEMO_DB();
    // COD_TIP 1 to 4 each have exactly one DAT_NCF row.
    for (int type = 1; type <= 4; ++type)
        QCOMPARE(count(db, u"SELECT COUNT(*) FROM DAT_NCF WHERE COD_TIP = ?"_s, {type}), 1);
    // Walks every generated number joined to its DAT_NCF row in ID_NCCL order, so consecutive
    // numbers of one sequence arrive next to each other.
    QSqlQuery q = run(db, u"SELECT NCF_CTL.NCF_NCF, DAT_NCF.INC_NCF FROM NCF_CTL INNER JOIN "
                          "DAT_NCF ON NCF_CTL.COD_NCF = DAT_NCF.ID_NCF ORDER BY NCF_CTL.ID_NCCL"_s);
    QSet<QString> seen;
    QString previous;
    while (q.next()) {
        const QString number = q.value(0).toString();
        // Every number is 19 characters long. Its first 11 characters must equal the first 11 of
        // its INC_NCF, and the last 8 are read as an integer. Under the same prefix, each number
        // must be the previous one plus one, for example 00000041 then 00000042. A new prefix
        // starts without a check.
        QCOMPARE(number.size(), 19);
        QVERIFY2(!seen.contains(number), qPrintable(number));
        QCOMPARE(number.left(11), q.value(1).toString().left(11));
        if (previous.left(11) == number.left(11))
            QCOMPARE(number.mid(11).toInt(), previous.mid(11).toInt() + 1);
        seen.insert(number);
        previous = number;
    }
    // Four sequences of NumbersPerSequence numbers each, all distinct, and the CNT_NCF total must
    // equal the same figure.
    QCOMPARE(seen.size(), 4 * schema::DemoSite::NumbersPerSequence);
    QCOMPARE(count(db, u"SELECT SUM(CNT_NCF) FROM DAT_NCF"_s), qint64(seen.size()));
}

void TestSchemaDemo::siteDataIsComplete()
{
    DEMO_DB();
    // Exactly three DAT_TRN rows carry these names, and exactly one row has FIN_TRN earlier than
    // INI_TRN.
    QCOMPARE(count(db, u"SELECT COUNT(*) FROM DAT_TRN WHERE NOM_TRN IN (?, ?, ?)"_s,
                   {u"MAÑANA"_s, u"TARDE"_s, u"NOCHE"_s}),
             3);
    QCOMPARE(count(db, u"SELECT COUNT(*) FROM DAT_TRN WHERE FIN_TRN < INI_TRN"_s), 1);
    QVERIFY(count(db, u"SELECT COUNT(*) FROM DAT_DVY WHERE APL_DVY = 1"_s) > 0);
    QVERIFY(count(db, u"SELECT COUNT(*) FROM DAT_CMT WHERE APL_CMT = 1"_s) > 0);
    // Every customer has exactly one default sub-customer.
    QCOMPARE(count(db, u"SELECT COUNT(*) FROM DAT_CLT WHERE (SELECT COUNT(*) FROM CLT_DTA WHERE "
                       "CLT_DTA.COD_CLT = DAT_CLT.ID_CLT AND CLT_DTA.CPD_CLT = 1) <> 1"_s),
             0);
    // The two counts match only when no two customers share a TL1_CLT value and none is NULL,
    // because COUNT(DISTINCT) skips NULLs.
    QCOMPARE(count(db, u"SELECT COUNT(DISTINCT TL1_CLT) FROM DAT_CLT"_s),
             count(db, u"SELECT COUNT(*) FROM DAT_CLT"_s));
    // COD_TDCL 1 selects the RNC rule and any other value the cédula rule. The reference rows in
    // CCMP_TDCL name 1 as RNC and 2 as CEDULA.
    QSqlQuery companies = run(db, u"SELECT COD_TDCL, DCL_CCMP FROM DAT_CCMP"_s);
    int seen = 0;
    while (companies.next()) {
        ++seen;
        const QString document = companies.value(1).toString();
        QVERIFY2(companies.value(0).toInt() == 1 ? TaxIds::isValidRnc(document)
                                                 : TaxIds::isValidCedula(document),
                 qPrintable(document));
    }
    QVERIFY(seen > 0);
    // The company's RNC_CMP must pass the RNC rule as well.
    QVERIFY(TaxIds::isValidRnc(value(db, u"SELECT RNC_CMP FROM DAT_CMP"_s).toString()));
}

void TestSchemaDemo::taxIds_data()
{
    // Each row gives a document, which validator to apply (rnc) and the expected answer. Dashes
    // belong to the format: the same RNC digits without them are rejected, and a changed last
    // digit turns a valid id invalid.
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("rnc");
    QTest::addColumn<bool>("valid");
    QTest::newRow("rnc valid") << u"401-50625-4"_s << true << true;
    QTest::newRow("rnc valid, other") << u"131-00000-2"_s << true << true;
    QTest::newRow("rnc wrong check digit") << u"401-50625-5"_s << true << false;
    QTest::newRow("rnc without dashes") << u"401506254"_s << true << false;
    QTest::newRow("cedula valid") << u"402-2216017-4"_s << false << true;
    QTest::newRow("cedula valid zeros") << u"001-0000000-9"_s << false << true;
    QTest::newRow("cedula wrong check digit") << u"402-2216017-5"_s << false << false;
    // A mask of spaces and dashes with no digits must be rejected.
    QTest::newRow("cedula blank mask") << u"   -       - "_s << false << false;
}

void TestSchemaDemo::taxIds()
{
    QFETCH(QString, document);
    QFETCH(bool, rnc);
    QFETCH(bool, valid);
    QCOMPARE(rnc ? TaxIds::isValidRnc(document) : TaxIds::isValidCedula(document),
             valid);
}

void TestSchemaDemo::markingANumberUsedThroughTheViewReachesTheTable()
{
    DEMO_DB();
    // The lowest unused number of COD_TIP 2, read through the NCF_CTL2 view. The demo must provide
    // one, so a NULL MIN fails here.
    const QVariant id = value(db, u"SELECT MIN(ID_NCCL) FROM NCF_CTL2 WHERE COD_TIP = 2 AND "
                                  "USD_NCF = 0"_s);
    QVERIFY(id.isValid() && !id.isNull());
    const qint64 usedBefore = count(db, u"SELECT COUNT(*) FROM NCF_CTL WHERE USD_NCF = 1"_s);
    // The write goes through the view, not through NCF_CTL. This is the last slot in declaration
    // order, so no earlier check sees the changed row.
    run(db, u"UPDATE NCF_CTL2 SET USD_NCF = 1 WHERE ID_NCCL = ?"_s, {id});

    // Seen in the table, from another workstation's connection too, and only that row.
    const QSqlDatabase other = m_db->openSecondConnection();
    // The second connection must see the change in NCF_CTL, and the used count must rise by
    // exactly one. The next unused number must then be id + 1, for example 57 after 56, which
    // holds only while the unused numbers of type 2 have consecutive ids.
    QCOMPARE(value(other, u"SELECT USD_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {id}).toInt(), 1);
    QCOMPARE(count(other, u"SELECT COUNT(*) FROM NCF_CTL WHERE USD_NCF = 1"_s), usedBefore + 1);
    const qint64 next = value(other, u"SELECT MIN(ID_NCCL) FROM NCF_CTL2 WHERE COD_TIP = 2 AND "
                                     "USD_NCF = 0"_s)
                            .toLongLong();
    QCOMPARE(next, id.toLongLong() + 1);
    // The number text is left as it was.
    QCOMPARE(value(db, u"SELECT NCF_NCF FROM NCF_CTL2 WHERE ID_NCCL = ?"_s, {id}).toString().size(),
             19);
}
