/*
 * Integration tests that print sale documents through SalePrintouts onto test printers, then check
 * both what each printer received and the PDF archived under the report's name. initTestCase skips
 * the whole run when the test printers are unavailable; otherwise it points printing at their
 * server. Each test then gets a fresh PrintingFixture database and emptied job queues from init,
 * and cleanup drops the fixture and resets Clock. Tests set DAT_PMT.IMOD_PMT to choose the printer
 * that order sheets and pick-up pre-bills go to. They build invoices, accounts and working lines
 * through the fixture before printing.
 */
#include "CupsTestPrinters.h"
#include "PrintingFixture.h"
#include "ReportTestSupport.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/report/ReportError.h"
#include "printing/SalePrintouts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::printing;
namespace printers = CupsTestPrinters;

namespace {

// Every column of the invoice and of its stored lines, as text.
QString snapshot(const QSqlDatabase &db, qint64 invoiceId)
{
    QString out;
    // Reads the invoice row, then both line tables, ordering lines by ID_DTA so that two snapshots
    // of unchanged data come out identical.
    for (const QString &sql : {u"SELECT * FROM DAT_FAC WHERE ID_FAC = ?"_s,
                               u"SELECT * FROM FAC_DTA WHERE COD_FAC = ? ORDER BY ID_DTA"_s,
                               u"SELECT * FROM FAC_DTA12 WHERE COD_FAC = ? ORDER BY ID_DTA"_s}) {
        QSqlQuery q = run(db, sql, {invoiceId});
        while (q.next()) {
            // Writes every column as name=value; so a change in any field, not only the printed
            // ones, alters the string.
            for (int i = 0; i < q.record().count(); ++i)
                out += q.record().fieldName(i) + u'=' + q.value(i).toString() + u';';
            out += u'\n';
        }
    }
    return out;
}

} // namespace

class TestSaleReceipts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void invoiceByStateAndKind_data();
    void invoiceByStateAndKind();
    void cardNumberIsTruncated();
    void printingLeavesTheInvoiceAsItWas();
    void missingInvoice();
    void orderSheetOnTheOrdersPrinter();
    void ordersPrinterNotInstalled();
    void preBill_data();
    void preBill();

private:
    // Rebuilt in init and released in cleanup, so each test and each data row starts from its own
    // database.
    std::unique_ptr<PrintingFixture> m_fixture;
};

void TestSaleReceipts::initTestCase()
{
    // A non-empty reason means the test printers cannot be used; QSKIP in initTestCase skips every
    // test in the class.
    const QString why = printers::unavailable();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    printers::useServer();
}

void TestSaleReceipts::init()
{
    m_fixture = std::make_unique<PrintingFixture>();
    QUENDRA_REQUIRE_DATABASE(*m_fixture);
    // Jobs left by an earlier test are cleared, so each test's job counts start from its own
    // prints.
    printers::clearJobs();
}

void TestSaleReceipts::cleanup()
{
    m_fixture.reset();
    // Returns Clock to its reset state after each test.
    Clock::reset();
}

void TestSaleReceipts::invoiceByStateAndKind_data()
{
    // Each row picks an invoice kind, a state and an optional company name, the report whose PDF
    // must be archived, the texts that must appear on the printed job and the texts that must not.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("never");

    const QString company = u"CONSTRUCTORA DEL ESTE SRL"_s;
    // The report name changes with kind, state and company, e.g. kind 1 with FC and no company
    // uses rptFAC3, while adding a company uses rptFAC3b.
    QTest::newRow("table invoice")
        << 1 << u"FC"_s << QString() << u"rptFAC3"_s
        << QStringList{u"SALON 1"_s, u"MARIA PEREZ"_s, u"CONSUMIDOR FINAL"_s}
        << QStringList{u"Razon Social"_s, u"ANULADA"_s};
    QTest::newRow("table invoice with a company")
        << 1 << u"FC"_s << company << u"rptFAC3b"_s
        << QStringList{u"Razon Social"_s, company, u"130000009"_s, u"CREDITO FISCAL"_s}
        << QStringList{u"ANULADA"_s};
    QTest::newRow("delivery invoice")
        << 2 << u"FC"_s << QString() << u"rptFAC"_s
        << QStringList{u"C/ DUARTE 12"_s, u"MARIA PEREZ"_s} << QStringList{u"SALON"_s};
    QTest::newRow("delivery invoice with a company")
        << 2 << u"FC"_s << company << u"rptFACb"_s << QStringList{company, u"C/ DUARTE 12"_s}
        << QStringList{u"ANULADA"_s};
    QTest::newRow("void") << 2 << u"AN"_s << QString() << u"rptFAC4"_s << QStringList{u"ANULADA"_s}
                          << QStringList{u"Razon Social"_s};
    QTest::newRow("void with a company") << 1 << u"AN"_s << company << u"rptFAC4b"_s
                                         << QStringList{u"ANULADA"_s, company} << QStringList{};
}

void TestSaleReceipts::invoiceByStateAndKind()
{
    QFETCH(int, kind);
    QFETCH(QString, state);
    QFETCH(QString, company);
    QFETCH(QString, report);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, never);
    PrintingFixture &f = *m_fixture;
    // All rows use the same address, which the delivery rows expect to read on paper.
    const qint64 id = f.addInvoice(
        {.kind = kind, .state = state, .company = company, .address = u"C/ DUARTE 12"_s});

    SalePrintouts(f.context()).printInvoice(id);

    // Exactly one PDF must be archived under the row's report name, which also confirms the layout
    // chosen for this kind, state and company.
    QCOMPARE(f.archived(report).size(), 1);
    // The same document reached the default printer.
    const QStringList jobs = printers::waitForJobs(printers::Caja, 1);
    // Caja is the default printer, and exactly one job must have reached it.
    QCOMPARE(jobs.size(), 1);
    const QString text = printers::text(jobs[0]);
    // Whitespace is collapsed on both sides, so only the words and their order have to match
    // between the printed job and the archived PDF.
    QCOMPARE(test::pdfText(f.archived(report)[0]).simplified(), text.simplified());
    // Besides the row's own texts, every invoice layout must read these strings.
    for (const QString &wanted :
         reads + QStringList{u"EL FOGON CRIOLLO"_s, u"MOFONGO DE CERDO."_s, u"A010010010200000"_s,
                             u"384.00"_s, u"CAJERA NOMBRE"_s})
        QVERIFY2(text.contains(wanted), qPrintable(wanted + u"\n"_s + text));
    // On failure, QVERIFY2 prints the offending string followed by the whole job text.
    for (const QString &unwanted : never)
        QVERIFY2(!text.contains(unwanted), qPrintable(unwanted + u"\n"_s + text));
}

void TestSaleReceipts::cardNumberIsTruncated()
{
    PrintingFixture &f = *m_fixture;
    // The stored number keeps its dashes, so the masking has to hide the digit groups while
    // leaving the separators in place.
    const qint64 id = f.addInvoice({.kind = 2, .card = u"4111-2222-3333-4567"_s});
    SalePrintouts(f.context()).printInvoice(id);
    const QStringList jobs = printers::waitForJobs(printers::Caja, 1);
    QCOMPARE(jobs.size(), 1);
    // Both the printed job and the archived rptFAC PDF are checked. value(0) yields an empty path
    // if nothing was archived, so the PDF check then fails on the missing mask instead of indexing
    // out of range.
    for (const QString &text :
         {printers::text(jobs[0]), test::pdfText(f.archived(u"rptFAC"_s).value(0))}) {
        QVERIFY2(text.contains(u"****-****-****-4567"_s), qPrintable(text));
        // No listed fragment may appear anywhere in either text.
        for (const QString &hidden : {u"4111"_s, u"2222"_s, u"3333"_s, u"12-29"_s})
            QVERIFY2(!text.contains(hidden), qPrintable(hidden));
    }
}

void TestSaleReceipts::printingLeavesTheInvoiceAsItWas()
{
    PrintingFixture &f = *m_fixture;
    // Installed printers are routed here so that the three calls below can print; with a printer
    // that is not installed they would throw, as ordersPrinterNotInstalled shows.
    f.route(1, 1, printers::Cocina);
    f.route(2, 1, printers::Bar);
    run(f.db(), u"UPDATE DAT_PMT SET IMOD_PMT = ?"_s, {printers::Cocina});
    const qint64 order = f.addInvoice({.kind = 2, .state = u"PR"_s});
    // Taken before any printing and compared after all three calls, so any column written by
    // printing, re-printing or sending fails the test.
    const QString before = snapshot(f.db(), order);
    SalePrintouts printouts(f.context());
    printouts.printInvoice(order);
    printouts.printOrderSheet(order);
    // The send must report success, so the comparison below covers a completed send.
    QVERIFY(printouts.sendDeliveryOrder(order, u"MARIA PEREZ"_s).ok());
    QCOMPARE(snapshot(f.db(), order), before);
}

void TestSaleReceipts::missingInvoice()
{
    PrintingFixture &f = *m_fixture;
    try {
        // There is no invoice with this id; printInvoice must throw ReportError, and reaching the
        // next line fails the test.
        SalePrintouts(f.context()).printInvoice(987654);
        QFAIL("printed an invoice that does not exist");
    } catch (const ReportError &e) {
        // The message must name the requested id.
        QVERIFY2(e.message().contains(u"987654"_s), qPrintable(e.message()));
    }
    // A failed print leaves no rptFAC PDF archived.
    QVERIFY(f.archived(u"rptFAC"_s).isEmpty());
}

void TestSaleReceipts::orderSheetOnTheOrdersPrinter()
{
    PrintingFixture &f = *m_fixture;
    run(f.db(), u"UPDATE DAT_PMT SET IMOD_PMT = ?"_s, {printers::Cocina});
    const qint64 order = f.addInvoice(
        {.kind = 2, .state = u"PR"_s, .customer = u"JUAN SOTO"_s, .address = u"C/ DUARTE 12"_s});
    // An order in process printed from the invoice list is its order sheet.
    SalePrintouts(f.context()).printInvoice(order);
    // The PR invoice prints as an order sheet on the IMOD_PMT printer, Cocina.
    const QStringList jobs = printers::jobs(printers::Cocina);
    QCOMPARE(jobs.size(), 1);
    const QString text = printers::text(jobs[0]);
    for (const QString &wanted :
         {u"ORDEN EN PROCESO"_s, u"JUAN SOTO"_s, u"C/ DUARTE 12"_s, u"CERVEZA PRESIDENTE."_s})
        QVERIFY2(text.contains(wanted), qPrintable(wanted + u"\n"_s + text));
    // The order sheet is archived as rptFAC2, and nothing reaches Caja.
    QCOMPARE(f.archived(u"rptFAC2"_s).size(), 1);
    QVERIFY(printers::jobs(printers::Caja).isEmpty());
}

void TestSaleReceipts::ordersPrinterNotInstalled()
{
    PrintingFixture &f = *m_fixture;
    // Points order sheets and pick-up pre-bills at a printer that is not installed.
    run(f.db(), u"UPDATE DAT_PMT SET IMOD_PMT = ?"_s, {printers::NotInstalled});
    const qint64 order = f.addInvoice({.kind = 2, .state = u"PR"_s});
    // The -99 passed here also ties the working line below to this account, so the pre-bill has a
    // line to print.
    const qint64 counter = f.openAccount(3, 0, -99, u"Cuenta A"_s);
    f.addWorkingLine(-99, {.product = u"PICA POLLO"_s, .zone = 1});
    SalePrintouts printouts(f.context());
    // Both printing paths go through the same expectation: a ReportError naming the missing
    // printer.
    const QList<std::function<void()>> runs = {
        [&] { printouts.printOrderSheet(order); },
        [&] { printouts.printPreBill(counter, u"Cuenta A"_s, true); }};
    for (const auto &print : runs) {
        try {
            print();
            // Reached only if print() returned without throwing.
            QFAIL("printed on a printer that is not installed");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(printers::NotInstalled), qPrintable(e.message()));
        }
    }
    // Never a silent switch to the default printer.
    QTest::qWait(500);
    // The earlier wait gives any fallback job time to reach Caja before its queue is checked for
    // emptiness.
    QVERIFY(printers::jobs(printers::Caja).isEmpty());
}

void TestSaleReceipts::preBill_data()
{
    // Table 1 without pickUp goes to Caja as rptFAC32 titled PRE-CUENTA; table 3 with pickUp goes
    // to the IMOD_PMT printer, Postres, as rptFAC322 titled ORDEN.
    QTest::addColumn<int>("table");
    QTest::addColumn<bool>("pickUp");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("title");

    QTest::newRow("table") << 1 << false << u"rptFAC32"_s << printers::Caja << u"PRE-CUENTA"_s;
    QTest::newRow("pick-up counter")
        << 3 << true << u"rptFAC322"_s << printers::Postres << u"ORDEN"_s;
}

void TestSaleReceipts::preBill()
{
    QFETCH(int, table);
    QFETCH(bool, pickUp);
    QFETCH(QString, report);
    QFETCH(QString, printer);
    QFETCH(QString, title);
    PrintingFixture &f = *m_fixture;
    run(f.db(), u"UPDATE DAT_PMT SET IMOD_PMT = ?"_s, {printers::Postres});
    // Working lines belong to this account through -321; the LANGOSTA line added under -999
    // belongs to another account.
    const qint64 account = f.openAccount(table, 2, -321, u"Familia Peña"_s);
    f.addWorkingLine(-321, {.product = u"PICA POLLO"_s, .zone = 1, .quantity = 3});
    f.addWorkingLine(-321, {.product = u"SOPA"_s, .zone = 1, .starter = true});
    f.addWorkingLine(-999, {.product = u"LANGOSTA"_s, .zone = 1});

    SalePrintouts(f.context()).printPreBill(account, u"Familia Peña"_s, pickUp);

    QCOMPARE(f.archived(report).size(), 1);
    const QStringList jobs = printers::waitForJobs(printer, 1);
    QCOMPARE(jobs.size(), 1);
    const QString text = printers::text(jobs[0]);
    // The two lines differ in quantity and starter flag, and both must still appear, along with
    // the title and the account name.
    for (const QString &wanted : {title, u"Familia Peña"_s, u"PICA POLLO"_s, u"SOPA"_s})
        QVERIFY2(text.contains(wanted), qPrintable(wanted + u"\n"_s + text));
    // The line added under -999 must stay off this pre-bill.
    QVERIFY(!text.contains(u"LANGOSTA"_s));
    // A pre-bill never marks lines as sent to the kitchen.
    QCOMPARE(scalar(f.db(), u"SELECT SUM(EDI_FAC) FROM FAC_DTA12"_s).toInt(), 0);
}

// QTEST_MAIN creates a full application object, where the text tests use QTEST_GUILESS_MAIN.
QTEST_MAIN(TestSaleReceipts)
#include "tst_sale_receipts.moc"
