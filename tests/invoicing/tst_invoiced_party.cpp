/*
 * Checks how InvoicedParty fills an invoice's party fields from customer, sub-customer and company
 * records. initTestCase seeds one database for the whole class with parameters, two customers,
 * three sub-customers and one company; the tests then read it in declaration order, and
 * companyFromTheRegistryKeepsItsName adds one more company. The apply functions change the
 * PartyFields passed to them in place, and applyCustomer also returns extra results such as the
 * phone and whether sub-customers are enabled. PartyMemory carries the last customer between
 * calls, and this decides whether a typed address survives.
 */
#include "TestDatabase.h"

#include "frame/Db.h"
#include "invoicing/InvoicedParty.h"
#include "schema/Initializer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::invoicing;

namespace {

// Customers of the fixture: one with two sub-customers (the second pays no
// tax), one without sub-customers nor surcharge.
constexpr int Office = 500;
// Each sub-customer id is tied to the customer named before it through COD_CLT in initTestCase.
constexpr int OfficeDefault = 5000;
constexpr int OfficeExempt = 5001;
constexpr int Plain = 501;
constexpr int PlainDefault = 5010;

// Builds rates from doubles so the data rows can hold plain numbers.
Rate rate(double value)
{
    return Rate::fromDouble(value);
}

} // namespace

class TestInvoicedParty : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void customerFillsDocumentAddressAndDefaultSubCustomer();
    void addressTypedForTheSameCustomerIsKept();
    void surchargeFollowsTheCustomer_data();
    void surchargeFollowsTheCustomer();
    void taxExemptSubCustomer();
    void receiptTypeChoice_data();
    void receiptTypeChoice();
    void searches_data();
    void searches();
    void companyFromTheRegistryKeepsItsName();

private:
    std::unique_ptr<test::TestDatabase> m_db;
};

// Runs once before all tests, so the seeded rows and the database live until cleanupTestCase.
void TestInvoicedParty::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    const QSqlDatabase db = m_db->db();
    schema::initialize(db, {.demo = false, .adminPassword = u"clave-de-prueba"_s});
    // The 18 and 10 written here are the tax and surcharge values that the tax-exempt and
    // surcharge tests expect to get back.
    run(db, u"UPDATE DAT_PMT SET IMP_PMT = 18, VDF1_PMT = 10"_s);
    // Office gets 1 in EP1_CLT and SUB_CLT while Plain gets 0, the difference the surcharge and
    // sub-customer tests rely on.
    run(db,
        u"INSERT INTO DAT_CLT (ID_CLT, NOM_CLT, DCL_CLT, DIR_CLT, TL1_CLT, EP1_CLT, SUB_CLT) "
        "VALUES (?, 'OFICINA CENTRAL', '001-1234567-4', 'AV. LINCOLN 12', '(809)555-0101', 1, 1), "
        "(?, 'CLIENTE SIMPLE', '', 'CALLE 5', '(829)555-0199', 0, 0)"_s,
        {Office, Plain});
    // OfficeExempt is the only sub-customer with IMP_CLT 0; the other two carry CPD_CLT 1.
    run(db,
        u"INSERT INTO CLT_DTA (ID_SCLT, COD_CLT, NOM_CLT, IMP_CLT, CPD_CLT) VALUES "
        "(?, ?, 'OFICINA CENTRAL', 1, 1), (?, ?, 'EMBAJADA (EXENTA)', 0, 0), "
        "(?, ?, 'CLIENTE SIMPLE', 1, 1)"_s,
        {OfficeDefault, Office, OfficeExempt, Office, PlainDefault, Plain});
    // Company 70's document is stored with dashes; the searches find it whether it is typed with
    // or without them.
    run(db, u"INSERT INTO DAT_CCMP (ID_CCMP, NOM_CCMP, COD_TDCL, DCL_CCMP) VALUES "
            "(70, 'CONSTRUCTORA SRL', 1, '130-12345-5')"_s);
}

void TestInvoicedParty::cleanupTestCase()
{
    m_db.reset();
}

void TestInvoicedParty::customerFillsDocumentAddressAndDefaultSubCustomer()
{
    // OfficeExempt belongs to Office, not to Plain, so it must be replaced.
    PartyFields fields{.customer = Plain, .subCustomer = OfficeExempt};
    PartyMemory memory;
    const auto result = InvoicedParty::applyCustomer(m_db->db(), fields, memory, false);
    QCOMPARE(result.phone, u"(829)555-0199"_s);
    // Plain has no sub-customers, so they are disabled, and the phone and address come from its
    // own record.
    QVERIFY(!result.subCustomersEnabled);
    QCOMPARE(fields.address, u"CALLE 5"_s);
    // Another customer's sub-customer never stays on the order.
    QCOMPARE(fields.subCustomer, PlainDefault);
    QCOMPARE(fields.customerName, u"CLIENTE SIMPLE"_s);
    QCOMPARE(memory.lastCustomer, Plain);
}

void TestInvoicedParty::addressTypedForTheSameCustomerIsKept()
{
    PartyFields fields{.customer = Office, .address = u"MESA DEL PATIO"_s};
    PartyMemory memory{.lastCustomer = Office};
    // memory already names Office, so the typed address is kept while the document is still filled
    // in.
    InvoicedParty::applyCustomer(m_db->db(), fields, memory, false);
    QCOMPARE(fields.address, u"MESA DEL PATIO"_s);
    QCOMPARE(fields.document, u"001-1234567-4"_s);
    memory.lastCustomer = Plain; // the customer changed: its own address replaces it
    InvoicedParty::applyCustomer(m_db->db(), fields, memory, false);
    QCOMPARE(fields.address, u"AV. LINCOLN 12"_s);
}

void TestInvoicedParty::surchargeFollowsTheCustomer_data()
{
    QTest::addColumn<int>("customer");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("expected");

    // Plain gets 0 whatever is typed or allowed; for Office a read-only field resets to the
    // parameter 10 and an editable one keeps the 3 typed.
    QTest::newRow("no surcharge for this customer") << Plain << false << 10.0 << 0.0;
    QTest::newRow("no surcharge even when editable") << Plain << true << 7.0 << 0.0;
    QTest::newRow("read-only field resets to the parameter") << Office << false << 3.0 << 10.0;
    QTest::newRow("editable field keeps what was typed") << Office << true << 3.0 << 3.0;
}

void TestInvoicedParty::surchargeFollowsTheCustomer()
{
    QFETCH(int, customer);
    QFETCH(bool, editable);
    QFETCH(double, typed);
    QFETCH(double, expected);

    PartyFields fields{.customer = customer, .surcharge1 = rate(typed)};
    PartyMemory memory;
    InvoicedParty::applyCustomer(m_db->db(), fields, memory, editable);
    QCOMPARE(fields.surcharge1, rate(expected));
}

// Choosing the exempt sub-customer takes its name and sets tax to an empty Rate; applySubCustomer
// with the default one brings back the 18 from the parameters.
void TestInvoicedParty::taxExemptSubCustomer()
{
    PartyFields fields{.customer = Office, .subCustomer = OfficeExempt, .taxPercent = rate(18)};
    PartyMemory memory;
    const auto result = InvoicedParty::applyCustomer(m_db->db(), fields, memory, false);
    QVERIFY(result.subCustomersEnabled);
    QCOMPARE(fields.subCustomer, OfficeExempt);
    QCOMPARE(fields.customerName, u"EMBAJADA (EXENTA)"_s);
    QCOMPARE(fields.taxPercent, Rate());
    fields.subCustomer = OfficeDefault;
    InvoicedParty::applySubCustomer(m_db->db(), fields);
    QCOMPARE(fields.taxPercent, rate(18));
}

void TestInvoicedParty::receiptTypeChoice_data()
{
    QTest::addColumn<int>("companyBefore");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("companyAfter");

    // With company 0, a receipt type from 2 to 4 sets the company to −1, pending a choice, and
    // keeps any chosen or pending one; type 1 sets it to 0.
    QTest::newRow("tax credit without a company: one is still to be chosen") << 0 << 2 << -1;
    QTest::newRow("government keeps the chosen company") << 70 << 3 << 70;
    QTest::newRow("special regime while still choosing") << -1 << 4 << -1;
    QTest::newRow("back to consumer clears the company") << 70 << 1 << 0;
}

void TestInvoicedParty::receiptTypeChoice()
{
    QFETCH(int, companyBefore);
    QFETCH(int, type);
    QFETCH(int, companyAfter);

    PartyFields fields{.company = companyBefore};
    InvoicedParty::chooseReceiptType(fields, type);
    QCOMPARE(fields.receiptType, type);
    QCOMPARE(fields.company, companyAfter);
}

void TestInvoicedParty::searches_data()
{
    QTest::addColumn<bool>("byPhone");
    QTest::addColumn<QString>("typed");
    // Mask-only text, with no digits typed, matches nobody.
    QTest::addColumn<int>("found"); // 0 = nothing

    QTest::newRow("phone as shown") << true << u"(809)555-0101"_s << Office;
    QTest::newRow("phone of nobody") << true << u"(809)555-9999"_s << 0;
    QTest::newRow("phone mask only") << true << u"(   )   -    "_s << 0;
    QTest::newRow("document with dashes") << false << u"130-12345-5"_s << 70;
    QTest::newRow("document without dashes is the same company") << false << u"130123455"_s << 70;
    QTest::newRow("document mask only") << false << u"   -     - "_s << 0;
    QTest::newRow("document of nobody") << false << u"101-00000-1"_s << 0;
}

void TestInvoicedParty::searches()
{
    QFETCH(bool, byPhone);
    QFETCH(QString, typed);
    QFETCH(int, found);

    // Both searches return an empty optional when nothing matches, which value_or turns into 0.
    const std::optional<int> id = byPhone ? InvoicedParty::customerByPhone(m_db->db(), typed)
                                          : InvoicedParty::companyByDocument(m_db->db(), typed);
    QCOMPARE(id.value_or(0), found);
}

// A name with quotes, an apostrophe and an accent is stored exactly; the company is found by its
// document typed without dashes, and applyCompany fills the document back with dashes and returns
// the 1 given to addCompany.
void TestInvoicedParty::companyFromTheRegistryKeepsItsName()
{
    const QString name = u"PANADERÍA \"EL TRIGO\" D'ORO SRL"_s;
    const qint64 id = InvoicedParty::addCompany(m_db->db(), name, 1, u"101-55555-2"_s);
    QVERIFY(id > 0);
    QCOMPARE(InvoicedParty::companyByDocument(m_db->db(), u"101555552"_s), std::optional<int>(id));
    PartyFields fields{.company = int(id)};
    QCOMPARE(InvoicedParty::applyCompany(m_db->db(), fields), std::optional<int>(1));
    QCOMPARE(fields.document, u"101-55555-2"_s);
    QCOMPARE(
        scalar(m_db->db(), u"SELECT NOM_CCMP FROM DAT_CCMP WHERE ID_CCMP = ?"_s, {id}).toString(),
        name);
    PartyFields missing{.company = 99999};
    // An unknown id makes applyCompany return an empty optional.
    QVERIFY(!InvoicedParty::applyCompany(m_db->db(), missing));
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestInvoicedParty)
#include "tst_invoiced_party.moc"
