/*
 * Checks CompanyLookup::find against one shared test database and a registry text file written in
 * initTestCase. The file and database hold three numbers: one already recorded as a company, one
 * listed only in the file, and one found nowhere. RecordingResponder plays the user: each test
 * queues replies in answers and then reads back everything shown. initTestCase runs only once, so
 * a company added by one test is still there for the next. Qt Test runs the slots in their
 * declared order, so the refusals run before addedFromTheRegistry records the file's company.
 */
#include "RecordingResponder.h"
#include "TestDatabase.h"

#include "frame/Db.h"
#include "frame/TaxIds.h"
#include "party/CompanyLookup.h"
#include "schema/Initializer.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

const QString Registered = TaxIds::rnc(u"13012345"_s); // already a company
const QString InRegistry = TaxIds::rnc(u"10155555"_s); // only in the file
const QString Unknown = TaxIds::rnc(u"40199999"_s);    // nowhere

// Strips every hyphen, giving the bare digits a user may type; find is expected to match a company
// by either form.
QString digits(QString text)
{
    return text.remove(u'-');
}

} // namespace

class TestCompanyLookup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void recordedCompanyByItsDigits();
    void notAddedWhenTheUserSaysNo();
    void invalidDocumentsAreRefused();
    void wrongCheckDigitAsksFirst();
    void addedFromTheRegistry();
    void notInTheRegistry();
    void missingRegistryFileIsNamed();

private:
    int companies() const;

    std::unique_ptr<test::TestDatabase> m_db;
    std::unique_ptr<RecordingResponder> m_messages;
    // Path of the registry file written beside the database; every lookup except the missing-file
    // one reads it.
    QString m_file;
};

void TestCompanyLookup::initTestCase()
{
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    schema::initialize(m_db->db(), {.demo = false, .adminPassword = u"clave-de-prueba"_s});
    run(m_db->db(),
        u"INSERT INTO DAT_CCMP (NOM_CCMP, COD_TDCL, DCL_CCMP) VALUES "
        "('CONSTRUCTORA SRL', 1, ?)"_s,
        {Registered});
    m_file = m_db->folder() + u"/DGII_RNC.txt"_s;
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Each registry line is pipe-separated with the number's digits first; the name carries double
    // quotes and an apostrophe so the confirmation text and the stored row show it passes through
    // unchanged.
    file.write(digits(InRegistry).toLatin1() + "|PANADERIA \"LA ESPIGA\" D'ORO SRL|CALLE|ACTIVO\n");
    // Unknown's digits appear only inside the third field of another record, so a lookup must
    // match on the first field alone to report it as absent.
    file.write("999000111|OTRA|TEL " + digits(Unknown).toLatin1() + "|ACTIVO\n");
}

void TestCompanyLookup::cleanupTestCase()
{
    m_db.reset();
}

void TestCompanyLookup::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    m_messages.reset(); // the old responder unregisters before the new one registers
    m_messages = std::make_unique<RecordingResponder>();
}

int TestCompanyLookup::companies() const
{
    return scalar(m_db->db(), u"SELECT COUNT(*) FROM DAT_CCMP"_s).toInt();
}

void TestCompanyLookup::recordedCompanyByItsDigits()
{
    CompanyLookup lookup(nullptr, m_db->db(), m_file);
    QVERIFY(lookup.find(digits(Registered), 1) > 0);
    // A document field's blank masked text holds no digits, so find returns 0 and shows nothing.
    QVERIFY(lookup.find(u"   -     - "_s, 1) == 0);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestCompanyLookup::notAddedWhenTheUserSaysNo()
{
    m_messages->answers = {false};
    const int before = companies();
    // The single false declines the offer to add, so find returns 0 and the company count stays
    // the same.
    QCOMPARE(CompanyLookup(nullptr, m_db->db(), m_file).find(InRegistry, 1), 0);
    QCOMPARE(m_messages->texts(), QStringList{u"La Compañia no existe desea Agregarla?"_s});
    QCOMPARE(companies(), before);
}

void TestCompanyLookup::invalidDocumentsAreRefused()
{
    for (const QString &typed : {u"000-0000000-0"_s, u"101-555"_s}) {
        // Emptied per document so each typed value is judged only on its own messages.
        m_messages->clear();
        QCOMPARE(CompanyLookup(nullptr, m_db->db(), m_file).find(typed, 0), 0);
        QVERIFY2(m_messages->saw(Messages::Kind::Error, u"Introdusca un comprobante valido"_s),
                 qPrintable(typed));
    }
}

void TestCompanyLookup::wrongCheckDigitAsksFirst()
{
    QString wrong = InRegistry;
    // Raises the last digit by one modulo ten, e.g. 7 becomes 8 and 9 becomes 0, so the check
    // digit never matches.
    wrong.back() = QChar(u'0' + (wrong.back().digitValue() + 1) % 10);
    // The first answer goes to the first question; the second message must name the check digit,
    // and the false reply leaves nothing added.
    m_messages->answers = {true, false};
    QCOMPARE(CompanyLookup(nullptr, m_db->db(), m_file).find(wrong, 1), 0);
    QCOMPARE(m_messages->shown.size(), 2);
    QVERIFY(m_messages->shown[1].second.contains(u"digito verificador"_s));
}

void TestCompanyLookup::addedFromTheRegistry()
{
    // One yes to the offer to add, one to confirming the name read from the file.
    m_messages->answers = {true, true};
    const int id = CompanyLookup(nullptr, m_db->db(), m_file).find(InRegistry, 1);
    QVERIFY(id > 0);
    QVERIFY(m_messages->saw(
        Messages::Kind::Confirmation,
        u"Confirmar: PANADERIA \"LA ESPIGA\" D'ORO SRL,es la  compañia correcta para antes de "
        "agregar"_s));
    QVERIFY(m_messages->saw(Messages::Kind::Information, u"Compañia agregada correctamente"_s));
    const auto row = firstRow(
        m_db->db(), u"SELECT NOM_CCMP, COD_TDCL, DCL_CCMP FROM DAT_CCMP WHERE ID_CCMP = ?"_s, {id});
    QCOMPARE(row->value(0).toString(), u"PANADERIA \"LA ESPIGA\" D'ORO SRL"_s);
    QCOMPARE(row->value(1).toInt(), 1);
    QCOMPARE(row->value(2).toString(), InRegistry);
    // Found from now on without a question.
    m_messages->clear();
    QCOMPARE(CompanyLookup(nullptr, m_db->db(), m_file).find(digits(InRegistry), 1), id);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestCompanyLookup::notInTheRegistry()
{
    // The number appears in the file, but only inside another record's field.
    m_messages->answers = {true};
    const int before = companies();
    // The file is read but no first field matches, so the user is told the number does not exist
    // and no company is added.
    QCOMPARE(CompanyLookup(nullptr, m_db->db(), m_file).find(Unknown, 1), 0);
    QVERIFY(m_messages->saw(Messages::Kind::Information, u"Este comprante no existe"_s));
    QCOMPARE(companies(), before);
}

void TestCompanyLookup::missingRegistryFileIsNamed()
{
    // The folder does not exist, so the file cannot be opened; the last message must be an error
    // naming the full path.
    const QString missing = m_db->folder() + u"/no/DGII_RNC.txt"_s;
    m_messages->answers = {true};
    QCOMPARE(CompanyLookup(nullptr, m_db->db(), missing).find(Unknown, 1), 0);
    QCOMPARE(m_messages->shown.last().first, Messages::Kind::Error);
    QVERIFY(m_messages->shown.last().second.contains(missing));
}

QTEST_MAIN(TestCompanyLookup)
#include "tst_company_lookup.moc"
