/*
 * Drives table closings, a delivery order and a credit note through the electronic receipt issuer
 * against a demo database, then checks the receipt store with the external tools: schema,
 * signature and field values. initTestCase makes the database, two certificates (valid one year
 * and one day) and five electronic sequences of five numbers. init() empties the invoice and
 * document tables and frees every number before each test, so the hints can be reused. openAccount
 * claims table 1 with three lines and hand-built totals, which each test passes to TableClosing or
 * DeliverySaving at the shared time m_now.
 */
#include "EcfTools.h"
#include "TestDatabase.h"

#include "audit/dgii/files/MonthlyFiles.h"
#include "ecf/ReceiptIssuer.h"
#include "ecf/ReceiptStore.h"
#include "frame/Db.h"
#include "frame/InstallSettings.h"
#include "frame/InstallationKey.h"
#include "frame/SchemaVersion.h"
#include "frame/TaxIds.h"
#include "invoicing/DeliverySaving.h"
#include "invoicing/InvoiceHeader.h"
#include "invoicing/TableClosing.h"
#include "schema/DbTool.h"
#include "schema/Initializer.h"
#include "tables/AccountStore.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::invoicing;

namespace {

// The same user claims each account and closes it.
constexpr int Cashier = 1;
// The electronic sequences of the test: receipt type -> first number's id.
constexpr int FirstElectronic = 900;

// For example, type 2 serial 3 gives 900 + 20 + 3 = 923. Serials stay within 1 to 5, so the ranges
// of different types never meet.
qint64 numberId(int receiptType, int serial)
{
    return FirstElectronic + receiptType * 10 + serial;
}

// What an account is made out to.
struct Party
{
    // Party{} means the consumer case: receipt type 1, 18 percent tax and no document.
    int receiptType = 1;
    double tax = 18;
    QString document;
    int company = 0;
};

} // namespace

// Needed so that Party can be a data column read with QFETCH.
Q_DECLARE_METATYPE(Party)

class TestEcfClosing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void closingStoresTheSignedDocument_data();
    void closingStoresTheSignedDocument();
    void refusedClosingWritesNothing_data();
    void refusedClosingWritesNothing();
    void paperNumberNeedsNoCertificate();
    void oneDocumentPerNumber();
    void deliveryOrderIsSignedToo();
    void creditNoteOfAClosedInvoice();
    void passwordIsKeptSealed();
    void upgradeAddsTheDocumentTable();

private:
    AccountHeader openAccount(int table, int workingId, const Party &party, qint64 hint);
    ecf::ReceiptIssuer::Setup setup(const QString &certificate = {}) const;
    // Reads the first value of the result as a number. A NULL reads as 0.
    qint64 count(const QString &sql, const QVariantList &binds = {}) const
    {
        return scalar(m_db->db(), sql, binds).toLongLong();
    }
    void checkDocument(const QByteArray &xml, int ecfType);

    // Created in initTestCase only after the tools check passes.
    std::unique_ptr<test::TestDatabase> m_db;
    // Built with the test object, so its temporary folder keeps the certificates and schema copies
    // for the whole run.
    EcfTools m_tools;
    QString m_certificate;
    // Valid for one day. The "expired" row closes three days later.
    QString m_expiring;
    QDateTime m_now;
};

void TestEcfClosing::initTestCase()
{
    if (!m_tools.unavailable().isEmpty())
        QSKIP(qPrintable(m_tools.unavailable()));
    m_db = std::make_unique<test::TestDatabase>();
    QUENDRA_REQUIRE_DATABASE(*m_db);
    const QSqlDatabase db = m_db->db();
    // The demo schema is built once. init() resets only the tables the tests write to.
    schema::initialize(db, {.demo = true, .adminPassword = u"clave-de-prueba"_s});
    m_certificate = m_tools.makeCertificate(u"firma"_s, 365);
    m_expiring = m_tools.makeCertificate(u"corto"_s, 1);
    // The certificates are valid from the moment they were made: the closings
    // happen after it, to the second, as stored signature times are.
    const QDateTime made = QDateTime::currentDateTime().addSecs(1);
    m_now = QDateTime(made.date(),
                      QTime(made.time().hour(), made.time().minute(), made.time().second()));
    // An electronic sequence per receipt type: E32 consumer, E31 tax credit,
    // E45 government, E44 special regime, and the credit notes' E34.
    const QList<std::pair<int, QString>> types = {
        {1, u"E32"_s}, {2, u"E31"_s}, {3, u"E45"_s}, {4, u"E44"_s}, {5, u"E34"_s}};
    // Each type gets a DAT_NCF row with ID 900 + type and five NCF_CTL numbers. Type 1 gets prefix
    // E32 and IDs 911 to 915. Its serial 1 reads E320000000001, padded to ten digits by
    // arg(serial, 10, 10, '0').
    for (const auto &[type, prefix] : types) {
        run(db,
            u"INSERT INTO DAT_NCF (ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM) "
            "VALUES (?, ?, ?, 5, 0, 0, 0)"_s,
            {FirstElectronic + type, QString(prefix + u"0000000001"_s), type});
        for (int serial = 1; serial <= 5; ++serial)
            run(db,
                u"INSERT INTO NCF_CTL (ID_NCCL, COD_NCF, NCF_NCF, USD_NCF, COD_EDM) "
                "VALUES (?, ?, ?, 0, 0)"_s,
                {numberId(type, serial), FirstElectronic + type,
                 QString(prefix + u"%1"_s.arg(serial, 10, 10, QChar(u'0')))});
    }
}

void TestEcfClosing::init()
{
    QUENDRA_REQUIRE_DATABASE(*m_db);
    const QSqlDatabase db = m_db->db();
    for (const QString &table :
         {u"DAT_FAC"_s, u"FAC_DTA"_s, u"FAC_DTA12"_s, u"FAC_DTA2"_s, u"DAT_ECF"_s})
        run(db, u"DELETE FROM "_s + table);
    // Marks every number unused again, so each test can reuse a hint that an earlier test closed
    // with.
    run(db, u"UPDATE NCF_CTL SET USD_NCF = 0"_s);
    // Before each test, puts these DAT_FAC2 rows back to state 'FC' with COD_EDM and ID_FAC
    // zeroed.
    run(db, u"UPDATE DAT_FAC2 SET EST_FAC = 'FC', COD_EDM = 0, ID_FAC = 0 WHERE COD_MSS < 5"_s);
}

// An empty argument selects the one-year certificate. The sequence expiry is always 31 December of
// the year after m_now's year.
ecf::ReceiptIssuer::Setup TestEcfClosing::setup(const QString &certificate) const
{
    return {.certificateFile = certificate.isEmpty() ? m_certificate : certificate,
            .certificatePassword = QString::fromLatin1(EcfTools::kPassword),
            .sequenceExpiry = QDate(m_now.date().year() + 1, 12, 31),
            .legalTipSurcharge = 1};
}

// Claims table 1 under workingId and writes three lines: 2 × 425.50, 1 × 89.95 and 3 × 33.3333 in
// Money. Totals get a 5 percent discount, the party's tax and a 10 percent surcharge. Cash is
// total + 50 with change 50, and hint becomes receiptNumberId for the closing to use.
AccountHeader TestEcfClosing::openAccount(int table, int workingId, const Party &party, qint64 hint)
{
    const QSqlDatabase db = m_db->db();
    const auto claim = AccountStore::claim(db, {.table = table, .account = 0},
                                           {.userId = Cashier,
                                            .userGroup = 1,
                                            .workingId = workingId,
                                            .changeStamp = 77,
                                            .workingDate = m_now.date(),
                                            .shift = 1,
                                            .cashRegister = 1,
                                            .now = u"08:35:30 PM"_s});
    // QCOMPARE returns from the function it sits in, and openAccount returns a value. The
    // immediately called lambda lets a failed claim be recorded while openAccount goes on.
    [&] { QCOMPARE(int(claim.outcome), int(AccountStore::ClaimOutcome::Claimed)); }();
    const QList<std::pair<int, double>> lines = {{2, 425.5}, {1, 89.95}, {3, 33.3333}};
    Money subTotal;
    for (const auto &[quantity, price] : lines) {
        const Money value = Money::fromDouble(price).times(quantity);
        run(db,
            u"INSERT INTO FAC_DTA12 (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, "
            "COD_ZDC) VALUES (?, ?, 1, 'CHIVO GUISADO & MOFONGO', ?, ?, 1)"_s,
            {workingId, quantity, Money::fromDouble(price).toVariant(), value.toVariant()});
        subTotal += value;
    }
    // Loads the claimed row, then overrides party, discount and totals in memory only. None of
    // them is written here.
    AccountHeader account = *AccountHeader::load(db, claim.row.rowId);
    account.party.receiptType = party.receiptType;
    account.party.document = party.document;
    account.party.company = party.company;
    account.party.taxPercent = Rate::fromDouble(party.tax);
    account.party.surcharge1 = Rate::fromDouble(10);
    account.discountPercent = Rate::fromDouble(5);
    account.receiptNumberId = int(hint);
    account.subTotal = subTotal;
    TotalsInput input{subTotal,
                      account.discountPercent,
                      account.party.taxPercent,
                      {Rate::fromDouble(10), Surcharge::Kind::Percentage}};
    account.totals = computeTotals(input);
    account.cash = account.totals.total + Money::fromDouble(50);
    account.totals.change = Money::fromDouble(50);
    return account;
}

// Trusts the PEM of the one-year certificate, so this only suits documents signed with
// m_certificate.
void TestEcfClosing::checkDocument(const QByteArray &xml, int ecfType)
{
    const QString schemaProblem = m_tools.schemaErrors(xml, m_tools.schemaOf(ecfType));
    QVERIFY2(schemaProblem.isEmpty(), qPrintable(schemaProblem));
    const QString signatureProblem =
        m_tools.signatureErrors(xml, m_tools.certificatePem(m_certificate));
    QVERIFY2(signatureProblem.isEmpty(), qPrintable(signatureProblem));
}

void TestEcfClosing::closingStoresTheSignedDocument_data()
{
    QTest::addColumn<Party>("party");
    QTest::addColumn<int>("ecfType");
    // The consumer row uses receipt type 1 and expects e-CF 32. The other rows pair receipt types
    // 2, 3 and 4 with 31, 45 and 44, and the special regime carries 0 tax.
    QTest::newRow("consumer") << Party{} << 32;
    QTest::newRow("tax credit") << Party{2, 18, TaxIds::rnc(u"13012345"_s), 1} << 31;
    QTest::newRow("government") << Party{3, 18, TaxIds::rnc(u"40100234"_s), 4} << 45;
    QTest::newRow("special regime") << Party{4, 0, TaxIds::rnc(u"13012345"_s), 1} << 44;
}

void TestEcfClosing::closingStoresTheSignedDocument()
{
    QFETCH(Party, party);
    QFETCH(int, ecfType);
    const QSqlDatabase db = m_db->db();
    // Serial 2 of the party's type, which init() has freed.
    AccountHeader account = openAccount(1, -10, party, numberId(party.receiptType, 2));
    ecf::ReceiptIssuer issuer(setup());

    const auto result = TableClosing::close(db, account, Cashier, m_now, &issuer);

    QVERIFY2(result.outcome == TableClosing::Outcome::Closed, qPrintable(result.message));
    const auto stored = ecf::ReceiptStore::find(db, result.receiptNumber);
    QVERIFY(stored);
    QCOMPARE(stored->invoiceId, result.invoiceId);
    QCOMPARE(stored->type, ecfType);
    QCOMPARE(stored->state, ecf::StoredReceipt::State::Pending);
    checkDocument(stored->xml, ecfType);
    const auto f = EcfTools::fields(stored->xml);
    QCOMPARE(f.value(u"Encabezado/IdDoc/eNCF"_s), result.receiptNumber);
    // The stored security code is the first six characters of the signature value.
    QCOMPARE(stored->securityCode, f.value(u"Signature/SignatureValue"_s).left(6));
    QCOMPARE(stored->signedAt, m_now);
    QCOMPARE(f.value(u"FechaHoraFirma"_s), m_now.toString(u"dd-MM-yyyy HH:mm:ss"_s));
    // Total and ITBIS are the stored invoice's.
    const auto row =
        firstRow(db, u"SELECT TOT_FAC, IMP2_FAC, PMT12_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s,
                 {result.invoiceId});
    const auto text = [](const QVariant &v) {
        return taxreports::MonthlyFiles::amountText(Money::fromVariant(v));
    };
    QCOMPARE(f.value(u"Encabezado/Totales/MontoTotal"_s), text(row->value(0)));
    // Type 44 carries no TotalITBIS, and value() on a missing key gives an empty string.
    QCOMPARE(f.value(u"Encabezado/Totales/TotalITBIS"_s),
             ecfType == 44 ? QString() : text(row->value(1)));
    QCOMPARE(f.value(u"Encabezado/Totales/MontoImpuestoAdicional"_s), text(row->value(2)));
    QCOMPARE(f.values(u"DetallesItems/Item/NombreItem"_s).first(), u"CHIVO GUISADO & MOFONGO"_s);
    // A consumer receipt below the limit goes as its signed summary.
    if (ecfType == 32) {
        const QString problem = m_tools.schemaErrors(stored->summary, m_tools.summarySchema());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The summary must verify with the same certificate as the full document.
        QVERIFY(m_tools.signatureErrors(stored->summary, m_tools.certificatePem(m_certificate))
                    .isEmpty());
        QCOMPARE(EcfTools::fields(stored->summary).value(u"Encabezado/CodigoSeguridadeCF"_s),
                 stored->securityCode);
    } else {
        QVERIFY(stored->summary.isEmpty());
    }
}

void TestEcfClosing::refusedClosingWritesNothing_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("daysLater");
    QTest::addColumn<bool>("withIssuer");
    QTest::addColumn<QString>("cause");
    const QString password = QString::fromLatin1(EcfTools::kPassword);
    // Each row must end with NotSigned and a message containing its cause text.
    QTest::newRow("missing file") << u"no-esta.p12"_s << password << 0 << true
                                  << u"No se encuentra el certificado"_s;
    QTest::newRow("wrong password")
        << QString() << u"otra"_s << 0 << true << u"clave del certificado"_s;
    QTest::newRow("expired") << u"corto"_s << password << 3 << true << u"venció"_s;
    QTest::newRow("no issuer") << QString() << password << 0 << false << u"certificado de firma"_s;
}

void TestEcfClosing::refusedClosingWritesNothing()
{
    QFETCH(QString, certificate);
    QFETCH(QString, password);
    QFETCH(int, daysLater);
    QFETCH(bool, withIssuer);
    QFETCH(QString, cause);
    const QSqlDatabase db = m_db->db();
    AccountHeader account = openAccount(1, -10, Party{}, numberId(1, 1));
    const AccountHeader before = account;
    // "corto" selects the one-day certificate, and any other name is looked up in the tools'
    // folder. An empty name gives the folder path plus a slash, which the next line replaces with
    // the valid certificate.
    auto s = setup(certificate == u"corto"_s ? m_expiring : m_tools.folder() + u'/' + certificate);
    if (certificate.isEmpty())
        s.certificateFile = m_certificate;
    s.certificatePassword = password;
    ecf::ReceiptIssuer issuer(s);

    // The expired row closes at m_now + 3 days, past the one-day certificate.
    const auto result = TableClosing::close(db, account, Cashier, m_now.addDays(daysLater),
                                            withIssuer ? &issuer : nullptr);

    QCOMPARE(result.outcome, TableClosing::Outcome::NotSigned);
    QVERIFY2(result.message.contains(cause), qPrintable(result.message));
    // The checks that follow expect the database untouched: no invoice, no detail and no document,
    // the three working lines still under -10, number 911 still unused, and the account still in
    // state 'TB'.
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC"_s), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA"_s), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_ECF"_s), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM FAC_DTA12 WHERE COD_FAC = -10"_s), 3);
    QCOMPARE(count(u"SELECT USD_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {numberId(1, 1)}), 0);
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_FAC2 WHERE ID_FAC2 = ? AND EST_FAC = 'TB'"_s,
                   {account.rowId}),
             1);
    QCOMPARE(account.changeStamp, before.changeStamp);
}

void TestEcfClosing::paperNumberNeedsNoCertificate()
{
    const QSqlDatabase db = m_db->db();
    // Takes the lowest type-1 number whose text starts with A, from the demo data, and closes with
    // no issuer at all.
    const qint64 paper =
        scalar(db, u"SELECT MIN(ID_NCCL) FROM NCF_CTL2 WHERE COD_TIP = 1 AND NCF_NCF LIKE 'A%'"_s)
            .toLongLong();
    AccountHeader account = openAccount(1, -10, Party{}, paper);
    const auto result = TableClosing::close(db, account, Cashier, m_now);
    QCOMPARE(result.outcome, TableClosing::Outcome::Closed);
    QVERIFY(result.receiptNumber.startsWith(u'A'));
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_ECF"_s), 0);
}

void TestEcfClosing::oneDocumentPerNumber()
{
    const QSqlDatabase db = m_db->db();
    AccountHeader account = openAccount(1, -10, Party{}, numberId(1, 3));
    ecf::ReceiptIssuer issuer(setup());
    const auto result = TableClosing::close(db, account, Cashier, m_now, &issuer);
    QCOMPARE(result.outcome, TableClosing::Outcome::Closed);
    auto stored = *ecf::ReceiptStore::find(db, result.receiptNumber);

    // Another invoice never stores a document under the same number.
    auto other = stored;
    // A different invoice under the same number must throw.
    other.invoiceId = result.invoiceId + 1000;
    QVERIFY_THROWS_EXCEPTION(DbError, ecf::ReceiptStore::store(db, other));
    // The same invoice, still pending, replaces its own (an order stored again).
    other = stored;
    other.securityCode = u"ZZZZZZ"_s;
    // The same invoice, still pending, replaces its own document. store() returns true and one row
    // remains, now with code ZZZZZZ.
    QVERIFY(ecf::ReceiptStore::store(db, other));
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_ECF WHERE NCF_ECF = ?"_s, {stored.number}), 1);
    QCOMPARE(ecf::ReceiptStore::find(db, stored.number)->securityCode, u"ZZZZZZ"_s);
    // Once sent it is never replaced nor withdrawn.
    run(db, u"UPDATE DAT_ECF SET EST_ECF = 'EN' WHERE NCF_ECF = ?"_s, {stored.number});
    QVERIFY(!ecf::ReceiptStore::store(db, stored));
    QVERIFY(!issuer.withdraw(db, stored.number).isEmpty());
    QCOMPARE(ecf::ReceiptStore::find(db, stored.number)->securityCode, u"ZZZZZZ"_s);
}

void TestEcfClosing::deliveryOrderIsSignedToo()
{
    const QSqlDatabase db = m_db->db();
    // Kept apart from the -10 that openAccount uses.
    constexpr int Working = -4242;
    run(db,
        u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_USR1, COD_EDM, COD_ZDC) VALUES (?, 1, 'PICA POLLO', 2, 150, 300, ' ', 1, 1, 2)"_s,
        {Working});
    InvoiceHeader order = InvoiceHeader::newDeliveryOrder(db, m_now.date(), 1, 1, 1, u"10:00:00"_s);
    order.receiptNumberId = int(numberId(1, 4));
    order.subTotal = Money::fromDouble(300);
    order.totals = computeTotals({order.subTotal, Rate(), order.party.taxPercent});
    order.cash = order.totals.total;
    ecf::ReceiptIssuer issuer(setup());

    const auto saved = DeliverySaving::save(db, order,
                                            {.mode = DeliverySaving::Mode::NewOrder,
                                             .workingId = Working,
                                             .userId = 1,
                                             .now = m_now,
                                             .receipts = &issuer});

    QVERIFY2(saved.outcome == DeliverySaving::Outcome::Saved, qPrintable(saved.message));
    const auto stored = ecf::ReceiptStore::find(db, saved.receiptNumber);
    QVERIFY(stored);
    QCOMPARE(stored->invoiceId, saved.invoiceId);
    checkDocument(stored->xml, 32);

    // Stored again as an order in process, it keeps one document, signed anew.
    order.totals = computeTotals({order.subTotal, Rate(), order.party.taxPercent});
    run(db,
        u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_USR1, COD_EDM, COD_ZDC) VALUES (?, 1, 'PICA POLLO', 2, 150, 300, ' ', 1, 1, 2)"_s,
        {Working});
    // The second save, one minute later, reuses the first number. It must leave one DAT_ECF row,
    // signed at m_now + 60 s.
    const auto again = DeliverySaving::save(db, order,
                                            {.mode = DeliverySaving::Mode::OrderInProcess,
                                             .workingId = Working,
                                             .previousNumber = order.receiptNumberId,
                                             .userId = 1,
                                             .now = m_now.addSecs(60),
                                             .receipts = &issuer});
    QVERIFY2(again.outcome == DeliverySaving::Outcome::Saved, qPrintable(again.message));
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_ECF"_s), 1);
    QCOMPARE(ecf::ReceiptStore::find(db, again.receiptNumber)->signedAt, m_now.addSecs(60));
}

void TestEcfClosing::creditNoteOfAClosedInvoice()
{
    const QSqlDatabase db = m_db->db();
    AccountHeader account =
        openAccount(1, -10, Party{2, 18, TaxIds::rnc(u"13012345"_s), 1}, numberId(2, 1));
    ecf::ReceiptIssuer issuer(setup());
    const auto closed = TableClosing::close(db, account, Cashier, m_now, &issuer);
    QCOMPARE(closed.outcome, TableClosing::Outcome::Closed);

    // This is the text of E34 serial 1 seeded in initTestCase.
    const QString note = u"E340000000001"_s;
    const QString problem = issuer.issueCreditNote(db, closed.invoiceId, note, m_now.addSecs(120));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const auto stored = ecf::ReceiptStore::find(db, note);
    QVERIFY(stored);
    QCOMPARE(stored->type, 34);
    QCOMPARE(stored->modifiedNumber, closed.receiptNumber);
    checkDocument(stored->xml, 34);
    const auto f = EcfTools::fields(stored->xml);
    QCOMPARE(f.value(u"InformacionReferencia/NCFModificado"_s), closed.receiptNumber);
    QCOMPARE(f.value(u"Encabezado/IdDoc/IndicadorNotaCredito"_s), u"0"_s);
}

void TestEcfClosing::passwordIsKeptSealed()
{
    // A fresh installation folder inside the tools' folder, with Datos/BD made under it.
    const QString wdir = m_tools.folder() + u"/programa"_s;
    QDir().mkpath(wdir + u"/Datos/BD"_s);
    const QString password = QString::fromLatin1(EcfTools::kPassword);
    QString typed = u"otra"_s;
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    schema::DbTool tool(wdir, outStream, errStream);
    // The reader returns typed's current value, so the first run gets "otra" and the second gets
    // the real password.
    tool.setSecretReader([&typed](const QString &) { return typed; });
    // A password that does not open the certificate is not kept.
    QCOMPARE(tool.run({u"ecf-certificate"_s, m_certificate}), 1);
    QVERIFY2(err.contains(u"clave del certificado"_s), qPrintable(err));
    QVERIFY(!QFile::exists(InstallSettings::iniPath(wdir)));
    typed = password;
    QCOMPARE(tool.run({u"ecf-certificate"_s, m_certificate}), 0);
    QFile ini(InstallSettings::iniPath(wdir));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray written = ini.readAll();
    // The plain password must not appear. Only a $sealed1$ value does.
    QVERIFY(!written.contains(password.toUtf8()));
    QVERIFY(written.contains("certificate_password=$sealed1$"));
    ini.close();

    const auto issuer = ecf::ReceiptIssuer::forInstallation(wdir);
    AccountHeader account =
        openAccount(1, -10, Party{2, 18, TaxIds::rnc(u"13012345"_s), 1}, numberId(2, 3));
    // A tax credit account on number 923, closed with the issuer built from the folder.
    auto result = TableClosing::close(m_db->db(), account, Cashier, m_now, issuer.get());
    // The tax credit receipt needs the sequence's expiry, which this folder lacks.
    QCOMPARE(result.outcome, TableClosing::Outcome::NotSigned);
    QVERIFY2(result.message.contains(u"ecf/sequence_expiry"_s), qPrintable(result.message));

    // Appending sequence_expiry and building a new issuer lets the same account close and store
    // one document.
    QVERIFY(ini.open(QIODevice::Append));
    ini.write("sequence_expiry=2099-12-31\n");
    ini.close();
    const auto configured = ecf::ReceiptIssuer::forInstallation(wdir);
    result = TableClosing::close(m_db->db(), account, Cashier, m_now, configured.get());
    QVERIFY2(result.outcome == TableClosing::Outcome::Closed, qPrintable(result.message));
    QCOMPARE(count(u"SELECT COUNT(*) FROM DAT_ECF"_s), 1);
}

// Uses its own database: drops DAT_ECF and stamps version 10, then initializes again. The upgrade
// must report starting from 10, reach kSchemaVersion and recreate the table.
void TestEcfClosing::upgradeAddsTheDocumentTable()
{
    test::TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    schema::initialize(t.db(), {.adminPassword = u"Clave.1"_s});
    run(t.db(), u"DROP TABLE DAT_ECF"_s);
    run(t.db(), u"UPDATE SIS_VER SET VER_SIS = 10"_s);

    const schema::InitResult r = schema::initialize(t.db(), {.adminPassword = u"Clave.1"_s});

    QCOMPARE(r.fromVersion, 10);
    QCOMPARE(schema::storedVersion(t.db()), kSchemaVersion);
    const QString insert = u"INSERT INTO DAT_ECF (NCF_ECF, COD_FAC, XML_ECF) VALUES (?, ?, ?)"_s;
    // Room for a signed document well beyond 64 KiB.
    const QString large(200000, u'x');
    run(t.db(), insert, {u"E320000000001"_s, 1, large});
    QCOMPARE(scalar(t.db(), u"SELECT XML_ECF FROM DAT_ECF"_s).toString().size(), large.size());
    try {
        // The same e-NCF under another invoice must fail with cause Duplicate.
        run(t.db(), insert, {u"E320000000001"_s, 2, u"<ECF/>"_s});
        QFAIL("a second document of one e-NCF was stored");
    } catch (const DbError &e) {
        QCOMPARE(e.cause(), DbError::Cause::Duplicate);
    }
}

QTEST_GUILESS_MAIN(TestEcfClosing)
#include "tst_ecf_closing.moc"
