/*
 * Checks the monthly tax files built from stored invoices. MonthlyFiles turns amounts and sale
 * entries into pipe-separated lines that end in CRLF. ReceiptChecks validates buyer documents and
 * receipt numbers on their own. TaxMonth takes invoices one at a time through add(), converts them
 * to local currency and sorts each into sales lines, the consumer summary or the void list,
 * collecting warnings as it goes. The last part runs invoicing::computeTotals and then feeds its
 * totals through TaxMonth, so both sides are checked to agree on the legal tip.
 */
#include "audit/dgii/files/MonthlyFiles.h"
#include "audit/dgii/files/ReceiptChecks.h"
#include "audit/dgii/files/TaxMonth.h"
#include "frame/TaxIds.h"
#include "invoicing/InvoiceTotals.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::taxreports;

namespace {

// Parses a decimal literal into Money. In debug builds the assert stops a test whose literal fails
// to parse; otherwise m is returned as Money::fromString left it.
Money money(const char *text)
{
    Money m;
    const bool ok = Money::fromString(QString::fromLatin1(text), &m);
    Q_ASSERT(ok);
    return m;
}

// Builds a Rate from the same units Money uses, so "58.5" gives a rate of 58.5 and "10" gives ten
// percent.
invoicing::Rate rate(const char *text)
{
    return invoicing::Rate::fromUnits(money(text).units());
}

// Only year and month matter in the file headers: the sales header for 17 February 2026 reads
// 202602.
const QDate January(2026, 1, 1);
// The reporting company's own RNC, the second field of every header line and part of each file
// name.
const QString OwnRnc = u"130998876"_s;
// The dashed RNC "130-12345-4" with its dashes stripped, which is what the sales line is expected
// to report.
const QString GoodRnc = u"130123454"_s;
const QString GoodCedula = u"00112345673"_s;

// An invoice in local currency that the tests change where they need to.
StoredInvoice invoice(int type, const char *receipt, const char *total)
{
    // Cash is set to the total, so the invoice is fully paid in cash unless a test changes it.
    StoredInvoice i;
    i.id = 1;
    i.dispatch = u"20260115120000"_s;
    i.date = QDate(2026, 1, 15);
    i.state = u"FC"_s;
    i.receiptType = type;
    i.receipt = QString::fromLatin1(receipt);
    // TaxIds::rnc builds an RNC whose check digit passes, since the default invoices raise no
    // document warning; type 1 invoices carry no buyer document.
    i.document = type == 1 ? QString() : TaxIds::rnc(u"13012345"_s);
    i.total = money(total);
    i.cash = i.total;
    return i;
}

// Fields 8, 9, 16, 17, 19 and 20 of a sales line: billed, tax, tip, cash, card, credit.
QString amountsOf(const QStringList &fields)
{
    // The indexes are zero-based, one less than the field numbers above. In the full line checked
    // below these are 1000.00, 180.00, 100.00, 280.50, 999.50 and 0.00.
    return QStringList{fields[7], fields[8], fields[15], fields[16], fields[18], fields[19]}.join(
        u' ');
}

QStringList warningTexts(const TaxMonth &month)
{
    QStringList out;
    for (const TaxWarning &w : month.warnings())
        out << w.text;
    return out;
}

} // namespace

// Lets StoredInvoice be used as a data-driven test column and fetched with QFETCH.
Q_DECLARE_METATYPE(quendra::taxreports::StoredInvoice)

class TaxFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void amountsHaveTwoDecimals_data();
    void amountsHaveTwoDecimals();
    void salesLineHasTheTwentyThreeFields();
    void filesEndEachLineInCrLf();
    void documentChecks_data();
    void documentChecks();
    void receiptForms_data();
    void receiptForms();
    void invoiceFigures_data();
    void invoiceFigures();
    void consumerThreshold_data();
    void consumerThreshold();
    void legalTipIsTheSurchargeOnTheAmountBeforeTax();
    void voidsWithoutReasonReportCorrection();
};

void TaxFilesTest::amountsHaveTwoDecimals_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << u"0"_s << u"0.00"_s;
    QTest::newRow("no thousands separator") << u"1234567.5"_s << u"1234567.50"_s;
    // Rounding is half to even: 0.125 goes down to 0.12 because 2 is even, and 0.135 goes up to
    // 0.14 because 4 is even.
    QTest::newRow("tie to even, down") << u"0.125"_s << u"0.12"_s;
    QTest::newRow("tie to even, up") << u"0.135"_s << u"0.14"_s;
    // Just above the half, 2.0051 always rounds up to 2.01.
    QTest::newRow("above the tie") << u"2.0051"_s << u"2.01"_s;
    QTest::newRow("cents only") << u"0.07"_s << u"0.07"_s;
}

void TaxFilesTest::amountsHaveTwoDecimals()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    QCOMPARE(MonthlyFiles::amountText(money(amount.toLatin1().constData())), text);
}

void TaxFilesTest::salesLineHasTheTwentyThreeFields()
{
    // Fields never set on this entry, such as card, credit and the other amount columns, must come
    // out as 0.00, and field 7 must stay empty.
    SaleEntry note;
    note.buyerDocument = u"001-1234567-3"_s;
    note.receipt = u"E340000000007"_s;
    note.modifiedReceipt = u"E310000000002"_s;
    note.date = QDate(2026, 1, 31);
    note.amountBeforeTax = money("1000");
    note.tax = money("180");
    note.legalTip = money("100");
    note.cash = money("280.5");
    note.card = money("999.5");
    const QStringList fields = MonthlyFiles::saleFields(note);
    // The field count must equal SalesFieldCount, so a change to the layout has to change both.
    QCOMPARE(fields.size(), MonthlyFiles::SalesFieldCount);
    QCOMPARE(fields.join(u'|'),
             u"00112345673|2|E340000000007|E310000000002|01|20260131||1000.00|180.00|0.00|0.00|"
             "0.00|0.00|0.00|0.00|100.00|280.50|0.00|999.50|0.00|0.00|0.00|0.00"_s);
    // An RNC is kind 1; a document of neither length is reported without a kind.
    note.buyerDocument = u"130-12345-4"_s;
    // Dashes are stripped before the kind is chosen: nine digits give kind 1, and eleven digits
    // (the cedula above) give kind 2.
    QCOMPARE(MonthlyFiles::saleFields(note).mid(0, 2), (QStringList{GoodRnc, u"1"_s}));
    note.buyerDocument = u"12345"_s;
    QCOMPARE(MonthlyFiles::saleFields(note).mid(0, 2), (QStringList{u"12345"_s, QString()}));
}

void TaxFilesTest::filesEndEachLineInCrLf()
{
    // With no entries, each file is only the header: file code, own RNC, yyyyMM of the month and a
    // count of 0.
    QCOMPARE(MonthlyFiles::salesFile(OwnRnc, QDate(2026, 2, 17), {}),
             QByteArray("607|130998876|202602|0\r\n"));
    QCOMPARE(MonthlyFiles::voidsFile(OwnRnc, January, {}),
             QByteArray("608|130998876|202601|0\r\n"));
    const QByteArray voids = MonthlyFiles::voidsFile(
        OwnRnc, January,
        {{u"B0200000009"_s, QDate(2026, 1, 3), 4}, {u"E310000000010"_s, QDate(2026, 1, 30), 10}});
    // Void lines hold the receipt, the date as yyyyMMdd and a two-digit reason, so reason 4 is
    // written as 04.
    QCOMPARE(voids, QByteArray("608|130998876|202601|2\r\n"
                               "B0200000009|20260103|04\r\n"
                               "E310000000010|20260130|10\r\n"));
    // The file name joins the file code, the RNC and the month with underscores and ends in .txt.
    QCOMPARE(MonthlyFiles::fileName(MonthlyFiles::Kind::Voids, OwnRnc, January),
             u"608_130998876_202601.txt"_s);
}

void TaxFilesTest::documentChecks_data()
{
    QTest::addColumn<QString>("document");
    // The problem text is matched with contains(), so only a part of the warning has to agree.
    QTest::addColumn<QString>("problem"); // part of the warning; empty: none
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("RNC, dashed") << u"130-12345-4"_s << QString();
    QTest::newRow("RNC, remainder 0 gives 2") << TaxIds::rnc(u"40100234"_s) << QString();
    QTest::newRow("RNC, wrong check digit") << u"130123455"_s << u"RNC 130123455"_s;
    QTest::newRow("cedula") << u"001-1234567-3"_s << QString();
    QTest::newRow("cedula, wrong Luhn digit") << u"00112345674"_s << u"cedula 00112345674"_s;
    // Ten digits are neither an RNC (nine) nor a cedula (eleven), so the warning says it is not a
    // cedula.
    QTest::newRow("ten digits") << u"0011234567"_s << u"ni una cedula"_s;
}

void TaxFilesTest::documentChecks()
{
    QFETCH(QString, document);
    QFETCH(QString, problem);
    const QString warning = ReceiptChecks::document(document);
    if (problem.isEmpty())
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
    else
        QVERIFY2(warning.contains(problem), qPrintable(warning));
}

void TaxFilesTest::receiptForms_data()
{
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("fits");
    // In these rows type 2 fits series code 01 and not 02, and type 1 fits 02 in the long form.
    QTest::newRow("series, tax credit") << u"B0100000001"_s << 2 << true;
    QTest::newRow("series, consumer on a tax credit invoice") << u"B0200000001"_s << 2 << false;
    QTest::newRow("electronic, government") << u"E450000000001"_s << 3 << true;
    QTest::newRow("electronic, consumer code on special regime")
        << u"E320000000001"_s << 4 << false;
    // The 19-character form keeps the receipt type code at characters 10 and 11.
    QTest::newRow("long form, type in 10-11") << u"A010010010200000001"_s << 1 << true;
    QTest::newRow("no form at all") << u"B01-0001"_s << 2 << false;
    // Thirteen characters are accepted only as the electronic form starting with E; the same
    // length with B is refused.
    QTest::newRow("13 characters not electronic") << u"B010000000001"_s << 2 << false;
}

void TaxFilesTest::receiptForms()
{
    QFETCH(QString, receipt);
    QFETCH(int, type);
    QFETCH(bool, fits);
    // An empty result from receiptForm means the receipt fits the invoice type.
    QCOMPARE(ReceiptChecks::receiptForm(receipt, type).isEmpty(), fits);
}

void TaxFilesTest::invoiceFigures_data()
{
    QTest::addColumn<StoredInvoice>("stored");
    // legalTip selects which surcharge is the legal tip: 1 is surcharge1, 2 is surcharge2 and 0
    // means none.
    QTest::addColumn<int>("legalTip");
    QTest::addColumn<QString>("amounts"); // billed, tax, tip, cash, card, credit
    QTest::addColumn<QStringList>("warnings");

    StoredInvoice paid = invoice(2, "B0100000001", "1152");
    paid.tax = money("162");
    paid.surcharge1 = money("90");
    paid.cash = money("1200");
    // Billed is 1152 - 162 - 90 = 900.00. The 1200 paid in cash includes 48 of change, so cash is
    // reported as the 1152.00 total.
    QTest::newRow("change comes out of the cash")
        << paid << 1 << u"900.00 162.00 90.00 1152.00 0.00 0.00"_s << QStringList();
    // With no tip selected, the 90 surcharge stays in the billed amount: 1152 - 162 = 990.00.
    QTest::newRow("no legal tip set: the surcharge is billed")
        << paid << 0 << u"990.00 162.00 0.00 1152.00 0.00 0.00"_s << QStringList();
    QTest::newRow("the tip is the other surcharge")
        << paid << 2 << u"990.00 162.00 0.00 1152.00 0.00 0.00"_s << QStringList();

    StoredInvoice dollars = invoice(3, "B1500000001", "20");
    dollars.document = TaxIds::rnc(u"40100234"_s);
    dollars.currency = 2;
    dollars.usRate = rate("58.5");
    dollars.euroRate = rate("64");
    dollars.tax = money("3.05");
    dollars.surcharge2 = money("1.7");
    dollars.cash = money("5");
    dollars.card = money("15");
    // Each dollar amount is converted on its own at the invoice's 58.5 rate and rounded half to
    // even. Billed is (20 - 3.05 - 1.7) × 58.5 = 892.125, which gives 892.12. Tax is 3.05 × 58.5 =
    // 178.425, which gives 178.42. The tip is 99.45, cash is 292.50 and card is 877.50.
    QTest::newRow("dollars at the invoice's own rate, tax tie to even")
        << dollars << 2 << u"892.12 178.42 99.45 292.50 877.50 0.00"_s << QStringList();

    StoredInvoice euros = dollars;
    euros.currency = 3;
    euros.cash = money("0");
    euros.card = money("25");
    // The euro rate 64 gives billed 15.25 × 64 = 976.00. The card's 25 would be 1600.00, but it is
    // capped at the 20 × 64 = 1280.00 total.
    QTest::newRow("euros, the card paid too much")
        << euros << 2 << u"976.00 195.20 108.80 0.00 1280.00 0.00"_s << QStringList();

    StoredInvoice shortPaid = invoice(4, "B1400000001", "150");
    shortPaid.cash = money("100");
    // The unpaid 150 - 100 = 50.00 is reported in the credit field.
    QTest::newRow("what was not paid was sold on credit")
        << shortPaid << 0 << u"150.00 0.00 0.00 100.00 0.00 50.00"_s << QStringList();

    StoredInvoice subtracted = invoice(2, "B0100000002", "108");
    subtracted.tax = money("18");
    subtracted.surcharge1 = money("-10");
    // The tip field is reported as 0.00, while billed still uses the real -10: 108 - 18 - (-10) =
    // 100.00.
    QTest::newRow("a subtracting surcharge as tip is warned about")
        << subtracted << 1 << u"100.00 18.00 0.00 108.00 0.00 0.00"_s
        << QStringList{u"Monto negativo en propina legal (-10.00); se informa 0.00."_s};

    // "130-12345-5" fails the check digit, and series 02 does not fit a type 2 invoice. Both
    // warnings appear, in this order.
    StoredInvoice unsigned_ = invoice(2, "B0200000003", "100");
    unsigned_.document = u"130-12345-5"_s;
    QTest::newRow("wrong check digit and a consumer number on a tax credit invoice")
        << unsigned_ << 0 << u"100.00 0.00 0.00 100.00 0.00 0.00"_s
        << QStringList{u"El digito verificador del RNC 130123455 no es valido."_s,
                       u"El NCF B0200000003 es de tipo 02 y la factura es de credito fiscal."_s};

    StoredInvoice anonymous = invoice(2, "B0100000004", "100");
    anonymous.document.clear();
    QTest::newRow("tax credit without the buyer's document")
        << anonymous << 0 << u"100.00 0.00 0.00 100.00 0.00 0.00"_s
        << QStringList{u"Comprobante de credito fiscal sin RNC o cedula del comprador."_s};
}

void TaxFilesTest::invoiceFigures()
{
    QFETCH(StoredInvoice, stored);
    QFETCH(int, legalTip);
    QFETCH(QString, amounts);
    QFETCH(QStringList, warnings);
    TaxMonth month(OwnRnc, January, legalTip);
    month.add(stored);
    // Every row above is reported as a sale, so the consumer summary must stay at its default.
    QCOMPARE(month.sales().size(), 1);
    QCOMPARE(amountsOf(MonthlyFiles::saleFields(month.sales().first())), amounts);
    QCOMPARE(warningTexts(month), warnings);
    for (const TaxWarning &w : month.warnings()) {
        // Each warning must carry the id and receipt of the invoice that raised it.
        QCOMPARE(w.invoice, stored.id);
        QCOMPARE(w.receipt, stored.receipt);
    }
    QCOMPARE(month.consumers(), ConsumerSummary{});
}

void TaxFilesTest::consumerThreshold_data()
{
    QTest::addColumn<int>("currency");
    QTest::addColumn<QString>("total");
    QTest::addColumn<bool>("reported");
    QTest::newRow("a cent below") << 1 << u"249999.99"_s << false;
    QTest::newRow("exactly the threshold") << 1 << u"250000"_s << true;
    // 4273.51 dollars at 58.5 are 250000.34 in local currency, which reaches the threshold, so the
    // invoice is reported as a sale.
    QTest::newRow("dollars worth more in local currency") << 2 << u"4273.51"_s << true;
    QTest::newRow("dollars worth a little less") << 2 << u"4273.50"_s << false;
}

void TaxFilesTest::consumerThreshold()
{
    QFETCH(int, currency);
    QFETCH(QString, total);
    QFETCH(bool, reported);
    StoredInvoice consumer = invoice(1, "B0200000001", total.toLatin1().constData());
    consumer.currency = currency;
    consumer.usRate = rate("58.5"); // 4273.50 dollars are 249999.75
    TaxMonth month(OwnRnc, January, 0);
    month.add(consumer);
    // Invoices at or above the threshold become a sales line. Those below are only counted in the
    // consumer summary, and neither case raises a warning.
    QCOMPARE(month.sales().size(), reported ? 1 : 0);
    QCOMPARE(month.consumers().count, reported ? 0 : 1);
    QVERIFY(month.warnings().isEmpty());
}

void TaxFilesTest::legalTipIsTheSurchargeOnTheAmountBeforeTax()
{
    // The worked example of the invoice screens: lines of 1,000.00, 10 % off,
    // 18 % tax, surcharge 1 a 10 % added, the legal tip.
    invoicing::TotalsInput input;
    input.subTotal = money("1000");
    input.discountPercent = rate("10");
    input.taxPercent = rate("18");
    // Surcharge 1 adds ten percent and is the one TaxMonth is later told is the legal tip.
    input.surcharge1 = {rate("10"), invoicing::Surcharge::Kind::Percentage,
                        invoicing::Surcharge::Sign::Adds};
    const invoicing::Totals totals = invoicing::computeTotals(input);
    // The tip is 10 % of the 900.00 before tax, and the tax is 18 % of 900.00, not of 990.00.
    QCOMPARE(totals.surcharge1, money("90"));
    QCOMPARE(totals.tax, money("162"));
    // 1000 less 10 % is 900; 900 + 162 + 90 = 1152.
    QCOMPARE(totals.total, money("1152"));

    StoredInvoice stored = invoice(2, "B0100000001", "0");
    stored.total = totals.total;
    stored.tax = totals.tax;
    stored.surcharge1 = totals.surcharge1;
    stored.cash = totals.total;
    // With legalTip 1, TaxMonth must split the total back into the same 900, 162 and 90 that
    // computeTotals produced.
    TaxMonth month(OwnRnc, January, 1);
    month.add(stored);
    QCOMPARE(amountsOf(MonthlyFiles::saleFields(month.sales().first())),
             u"900.00 162.00 90.00 1152.00 0.00 0.00"_s);
}

void TaxFilesTest::voidsWithoutReasonReportCorrection()
{
    TaxMonth month(OwnRnc, January, 0);
    StoredInvoice chosen = invoice(1, "B0200000005", "10");
    chosen.state = u"AN"_s;
    // A void reason of 6 is reported as 06. The second copy has reason 0, and the third has no
    // receipt number.
    chosen.voidReason = 6;
    StoredInvoice old = chosen;
    old.id = 2;
    old.receipt = u"B0200000006"_s;
    old.voidReason = 0;
    StoredInvoice neverNumbered = chosen;
    neverNumbered.receipt.clear();
    for (const StoredInvoice &i : {chosen, old, neverNumbered})
        month.add(i);
    // The void with no receipt number is left out, so the count is 2. The void with no reason is
    // reported as 04.
    QCOMPARE(month.voidsFile(), QByteArray("608|130998876|202601|2\r\n"
                                           "B0200000005|20260115|06\r\n"
                                           "B0200000006|20260115|04\r\n"));
    QCOMPARE(month.warnings().size(), 1);
    QCOMPARE(month.warnings().first().invoice, 2);
    QCOMPARE(month.warnings().first().about, TaxWarning::About::Void);
    QCOMPARE(month.warnings().first().text,
             u"Anulada sin motivo registrado; se informa el motivo 04."_s);
    // Voids are neither sales nor consumer receipts.
    QVERIFY(month.sales().isEmpty());
    QCOMPARE(month.consumers().count, 0);
}

QTEST_GUILESS_MAIN(TaxFilesTest)
#include "tst_tax_files.moc"
