/*
 * Checks that the electronic receipt documents built from a stored sale pass their XML schema,
 * carry a valid signature, and repeat the stored invoice's figures. saleOf turns a compact Invoice
 * description into a StoredSale, computing totals with invoicing::computeTotals.
 * ReceiptFigures::of validates the sale and derives the document figures, ReceiptDocument builds
 * the XML tree, and signedDocument signs it with the one signer opened in initTestCase. EcfTools
 * checks schemas and signatures and flattens the XML into a multi-map from element path to text,
 * which the tests sum and compare. The remaining cases check that unfit invoices and bad
 * certificates are refused, each with a named cause.
 */
#include "EcfTools.h"

#include "audit/dgii/files/MonthlyFiles.h"
#include "ecf/DocumentSigner.h"
#include "ecf/ReceiptDocument.h"
#include "frame/TaxIds.h"
#include "invoicing/InvoiceTotals.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::ecf;
using invoicing::Rate;

namespace {

Rate rate(double value)
{
    return Rate::fromDouble(value);
}

Money money(double value)
{
    return Money::fromDouble(value);
}

// Formats an amount with the monthly files' amount formatter, the text form that single document
// fields are compared against.
QString text(Money m)
{
    return taxreports::MonthlyFiles::amountText(m);
}

// Adds up amounts given as text. A text that Money::fromString cannot parse is skipped, so an
// empty list or an unparsable field sums to zero.
Money sumOf(const QList<QString> &texts)
{
    Money sum;
    for (const QString &t : texts) {
        Money m;
        if (Money::fromString(t, &m))
            sum += m;
    }
    return sum;
}

// Sums every value stored under one path, so repeated elements such as one MontoItem per item add
// up. A path absent from the document yields zero.
Money valueOf(const QMultiHash<QString, QString> &f, const QString &path)
{
    return sumOf(f.values(path));
}

// An invoice as a closing stores it: lines, then the totals the screens compute.
struct Invoice
{
    int receiptType = 1;
    QList<std::pair<int, double>> lines; // quantity, unit price
    double discount = 0;
    // A percentage; 0 makes documentMatchesInvoice treat the invoice as exempt and expect no ITBIS
    // fields.
    double tax = 18;
    double surcharge1 = 0; // a percentage
    double surcharge2 = 0; // a fixed amount
    // documentMatchesInvoice checks the other-currency fields only when this is not 1, and gives
    // currency 3 a euro rate of its own.
    int currency = 1;
    double usRate = 0;
    // When empty, saleOf leaves the buyer name empty.
    QString document;
    bool paidByCard = false;
};

// Each line's value is the price times the quantity, summed into a subtotal that computeTotals
// turns into total, tax and surcharges, with surcharge1 a percentage and surcharge2 a fixed
// amount. Id, dispatch, date and state are fixed. For example, lines {2,150}, {1,99.99} and
// {3,33.33} give values 300, 99.99 and 99.99, a subtotal of 499.98.
StoredSale saleOf(const Invoice &in, const QString &number)
{
    StoredSale sale;
    sale.issuer = {u"130998870"_s, u"EL FOGON CRIOLLO SRL"_s,
                   u"AV. TIRADENTES #25, NACO, SANTO DOMINGO"_s, u"(809)555-0100"_s,
                   u"info@elfogoncriollo.do"_s};
    // A buyer name is set only when the invoice carries a document.
    sale.buyerName = in.document.isEmpty() ? QString() : u"CONSTRUCTORA DEL CARIBE SRL"_s;
    sale.taxPercent = rate(in.tax);
    sale.discountPercent = rate(in.discount);
    sale.surcharge1Value = rate(in.surcharge1);
    sale.surcharge2Value = rate(in.surcharge2);
    // Kept in step with the FixedAmount kind given to computeTotals for surcharge2 below.
    sale.surcharge2IsPercentage = false;
    sale.surcharge1Name = u"LEY"_s;
    sale.surcharge2Name = u"ENVIO"_s;
    Money subTotal;
    for (const auto &[quantity, price] : in.lines) {
        const Money value = Money::fromDouble(price).times(quantity);
        sale.lines.append(
            {quantity, u"PLATO %1"_s.arg(sale.lines.size() + 1), money(price), value});
        subTotal += value;
    }
    invoicing::TotalsInput input;
    input.subTotal = subTotal;
    input.discountPercent = rate(in.discount);
    input.taxPercent = rate(in.tax);
    input.surcharge1 = {rate(in.surcharge1), invoicing::Surcharge::Kind::Percentage};
    input.surcharge2 = {rate(in.surcharge2), invoicing::Surcharge::Kind::FixedAmount};
    // The stored figures come from the same routine that computes the totals, so the documents
    // must reproduce exactly these.
    const invoicing::Totals totals = invoicing::computeTotals(input);

    taxreports::StoredInvoice &inv = sale.invoice;
    inv.id = 7;
    inv.dispatch = u"20261213203000"_s;
    inv.date = QDate(2026, 12, 13);
    inv.state = u"FC"_s;
    inv.receiptType = in.receiptType;
    inv.receipt = number;
    inv.document = in.document;
    inv.currency = in.currency;
    inv.usRate = rate(in.usRate);
    inv.total = totals.total;
    inv.tax = totals.tax;
    inv.surcharge1 = totals.surcharge1;
    inv.surcharge2 = totals.surcharge2;
    (in.paidByCard ? inv.card : inv.cash) = totals.total + (in.paidByCard ? Money() : money(100));
    return sale;
}

} // namespace

// Lets Invoice be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Invoice)

class TestEcfDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void documentMatchesInvoice_data();
    void documentMatchesInvoice();
    void summaryOfConsumerReceipt();
    void creditNoteVoidsTheInvoice();
    void unfitInvoicesAreRefused_data();
    void unfitInvoicesAreRefused();
    void certificateProblemsAreNamed();

private:
    // Signs the tree in place and returns its bytes. A failed signature fails the test, and code
    // is filled only when signing succeeded.
    QByteArray signedDocument(XmlTree &tree, QString *code = nullptr);

    EcfTools m_tools;
    QString m_certificate;
    // Opened once in initTestCase and shared by every test.
    std::unique_ptr<DocumentSigner> m_signer;
};

void TestEcfDocuments::initTestCase()
{
    // The whole test is skipped, with EcfTools' reason, when its tools are not available.
    if (!m_tools.unavailable().isEmpty())
        QSKIP(qPrintable(m_tools.unavailable()));
    // The second argument is a validity in days, which certificateProblemsAreNamed relies on when
    // it tries a one-day certificate three days later.
    m_certificate = m_tools.makeCertificate(u"firma"_s, 365);
    QString problem;
    m_signer = DocumentSigner::open(m_certificate, QString::fromLatin1(EcfTools::kPassword),
                                    QDateTime::currentDateTime(), &problem);
    QVERIFY2(m_signer, qPrintable(problem));
}

QByteArray TestEcfDocuments::signedDocument(XmlTree &tree, QString *code)
{
    QString problem;
    const auto securityCode = m_signer->sign(tree, &problem);
    // On failure QVERIFY2 returns from the function that contains it, which here must be a void
    // lambda because signedDocument returns a QByteArray. Execution then goes on, which is why
    // securityCode is checked again below.
    [&] { QVERIFY2(securityCode, qPrintable(problem)); }();
    if (code && securityCode)
        *code = *securityCode;
    return tree.bytes();
}

void TestEcfDocuments::documentMatchesInvoice_data()
{
    QTest::addColumn<Invoice>("invoice");
    QTest::addColumn<QString>("number");
    // Passed to ReceiptFigures::of. With 1, surcharge1 is expected to appear as an additional tax.
    QTest::addColumn<int>("legalTip");

    QTest::newRow("consumer, 10 % discount")
        << Invoice{.lines = {{2, 150}, {1, 99.99}, {3, 33.33}}, .discount = 10}
        << u"E320000000001"_s << 0;
    // This row and the next differ only in the legal tip flag and the number, so one sale is
    // checked both ways.
    QTest::newRow("both surcharges, the first the legal tip")
        << Invoice{.lines = {{2, 425.5}, {1, 89.95}}, .surcharge1 = 10, .surcharge2 = 75}
        << u"E320000000002"_s << 1;
    QTest::newRow("both surcharges, no legal tip set")
        << Invoice{.lines = {{2, 425.5}, {1, 89.95}}, .surcharge1 = 10, .surcharge2 = 75}
        << u"E320000000003"_s << 0;
    QTest::newRow("tax-exempt customer with tip")
        << Invoice{.lines = {{4, 212.5}}, .tax = 0, .surcharge1 = 10} << u"E320000000004"_s << 1;
    QTest::newRow("dollars, discount and tip") << Invoice{.lines = {{3, 12.5}, {1, 7.3333}},
                                                          .discount = 5,
                                                          .surcharge1 = 10,
                                                          .currency = 2,
                                                          .usRate = 58.7525,
                                                          .paidByCard = true}
                                               << u"E320000000005"_s << 1;
    // Four-decimal prices at 16 % exercise rounding to ten-thousandths; for instance 7 × 0.0049
    // gives 0.0343.
    QTest::newRow("1/10 000 rounding at 16 %")
        << Invoice{.lines = {{3, 33.3333}, {7, 0.0049}, {1, 1.0051}}, .discount = 7.5, .tax = 16}
        << u"E320000000006"_s << 0;
    QTest::newRow("fiscal credit with discount and tip")
        << Invoice{.receiptType = 2,
                   .lines = {{5, 310.15}, {2, 45.45}},
                   .discount = 12.5,
                   .surcharge1 = 10,
                   .document = TaxIds::rnc(u"13012345"_s)}
        << u"E310000000001"_s << 1;
    // usRate stays 0 here; documentMatchesInvoice supplies a euro rate for currency 3.
    QTest::newRow("government, in euros") << Invoice{.receiptType = 3,
                                                     .lines = {{10, 95}},
                                                     .currency = 3,
                                                     .usRate = 0,
                                                     .document = TaxIds::rnc(u"40100234"_s)}
                                          << u"E450000000001"_s << 0;
    QTest::newRow("special regime, exempt") << Invoice{.receiptType = 4,
                                                       .lines = {{3, 1000}},
                                                       .tax = 0,
                                                       .surcharge1 = 10,
                                                       .document = TaxIds::rnc(u"13012345"_s)}
                                            << u"E440000000001"_s << 1;
}

void TestEcfDocuments::documentMatchesInvoice()
{
    QFETCH(Invoice, invoice);
    QFETCH(QString, number);
    QFETCH(int, legalTip);
    StoredSale sale = saleOf(invoice, number);
    // saleOf has no euro rate field, so it is set here for the euro row only.
    if (invoice.currency == 3)
        sale.invoice.euroRate = rate(64.1234);
    QString problem;
    const auto figures = ReceiptFigures::of(sale, legalTip, &problem);
    QVERIFY2(figures, qPrintable(problem));
    const auto tree =
        ReceiptDocument::invoice(sale, *figures, QDateTime::currentDateTime(), QDate(2027, 12, 31));
    const QByteArray xml = signedDocument(*tree);

    // The schema is picked by the document type that the figures chose, and the failure message
    // includes the whole XML.
    QVERIFY2(m_tools.schemaErrors(xml, m_tools.schemaOf(figures->ecfType)).isEmpty(),
             qPrintable(m_tools.schemaErrors(xml, m_tools.schemaOf(figures->ecfType)) +
                        QString::fromUtf8(xml)));
    QVERIFY2(m_tools.signatureErrors(xml, m_tools.certificatePem(m_certificate)).isEmpty(),
             qPrintable(m_tools.signatureErrors(xml, m_tools.certificatePem(m_certificate))));

    // The stored invoice wins: total and ITBIS to the cent, in pesos and in its own currency.
    const auto f = EcfTools::fields(xml);
    // Converts an amount to local currency from the invoice's own currency and stored rates.
    const auto local = [&sale](Money m) {
        return taxreports::TaxMonth::inLocalCurrency(sale.invoice, m);
    };
    QCOMPARE(f.value(u"Encabezado/Totales/MontoTotal"_s), text(local(sale.invoice.total)));
    const bool exempt = invoice.tax == 0;
    QCOMPARE(f.value(u"Encabezado/Totales/TotalITBIS"_s),
             exempt ? QString() : text(local(sale.invoice.tax)));
    if (invoice.currency != 1) {
        QCOMPARE(f.value(u"Encabezado/OtraMoneda/MontoTotalOtraMoneda"_s),
                 text(sale.invoice.total));
        QCOMPARE(f.value(u"Encabezado/OtraMoneda/TotalITBISOtraMoneda"_s),
                 exempt ? QString() : text(sale.invoice.tax));
    }
    // The tip counts only when legalTip is 1. It is then compared after ReceiptFigures::cents, and
    // the type code is expected exactly when the tip is positive.
    const Money tip = legalTip == 1 ? local(sale.invoice.surcharge1) : Money();
    QCOMPARE(valueOf(f, u"Encabezado/Totales/MontoImpuestoAdicional"_s),
             ReceiptFigures::cents(tip));
    QCOMPARE(f.value(u"Encabezado/Totales/ImpuestosAdicionales/ImpuestoAdicional/TipoImpuesto"_s),
             tip > Money() ? u"001"_s : QString());

    // The format's own sums hold with those figures.
    const Money taxable = valueOf(f, u"Encabezado/Totales/MontoGravadoTotal"_s);
    const Money exemptAmount = valueOf(f, u"Encabezado/Totales/MontoExento"_s);
    QCOMPARE(taxable + exemptAmount + valueOf(f, u"Encabezado/Totales/TotalITBIS"_s) +
                 valueOf(f, u"Encabezado/Totales/MontoImpuestoAdicional"_s),
             valueOf(f, u"Encabezado/Totales/MontoTotal"_s));
    // Item amounts, with discounts (TipoAjuste "D") subtracted and surcharges added, must
    // reproduce the taxable amount, or the exempt amount when no tax is charged. On a taxed
    // invoice, adjustments with billing indicator "4" are gathered apart and must equal the exempt
    // amount. The three lists are matched by index, one entry per adjustment.
    Money lines = valueOf(f, u"DetallesItems/Item/MontoItem"_s);
    const QList<QString> kinds = f.values(u"DescuentosORecargos/DescuentoORecargo/TipoAjuste"_s);
    const QList<QString> amounts =
        f.values(u"DescuentosORecargos/DescuentoORecargo/MontoDescuentooRecargo"_s);
    const QList<QString> billing =
        f.values(u"DescuentosORecargos/DescuentoORecargo/IndicadorFacturacionDescuentooRecargo"_s);
    Money exemptSurcharges;
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        // A one-element list parses a single amount, and an unparsable text counts as zero.
        const Money m = sumOf({amounts.at(i)});
        if (billing.at(i) == u"4"_s && !exempt)
            exemptSurcharges += m;
        else
            lines += kinds.at(i) == u"D"_s ? -m : m;
    }
    QCOMPARE(lines, exempt ? exemptAmount : taxable);
    if (!exempt)
        QCOMPARE(exemptSurcharges, exemptAmount);
    // The payments add up to the total.
    QCOMPARE(valueOf(f, u"Encabezado/IdDoc/TablaFormasPago/FormaDePago/MontoPago"_s),
             valueOf(f, u"Encabezado/Totales/MontoTotal"_s));
}

// The full document is signed first, and the six-character security code it yields must equal the
// start of its SignatureValue. The summary is then built with that code, signed and validated, and
// must carry the same code and total.
void TestEcfDocuments::summaryOfConsumerReceipt()
{
    const StoredSale sale =
        saleOf(Invoice{.lines = {{2, 425.5}, {1, 89.95}}, .surcharge1 = 10, .surcharge2 = 75},
               u"E320000000010"_s);
    QString problem;
    const auto figures = ReceiptFigures::of(sale, 1, &problem);
    QVERIFY2(figures, qPrintable(problem));
    // The trailing date argument is left empty here, unlike in documentMatchesInvoice.
    const auto document =
        ReceiptDocument::invoice(sale, *figures, QDateTime::currentDateTime(), {});
    QString code;
    const QByteArray whole = signedDocument(*document, &code);
    const QString signatureValue = EcfTools::fields(whole).value(u"Signature/SignatureValue"_s);
    QCOMPARE(code, signatureValue.left(6));

    const auto summary = ReceiptDocument::summary(sale, *figures, code);
    const QByteArray xml = signedDocument(*summary);
    QVERIFY2(m_tools.schemaErrors(xml, m_tools.summarySchema()).isEmpty(),
             qPrintable(m_tools.schemaErrors(xml, m_tools.summarySchema())));
    QVERIFY2(m_tools.signatureErrors(xml, m_tools.certificatePem(m_certificate)).isEmpty(),
             qPrintable(m_tools.signatureErrors(xml, m_tools.certificatePem(m_certificate))));
    const auto f = EcfTools::fields(xml);
    QCOMPARE(f.value(u"Encabezado/CodigoSeguridadeCF"_s), code);
    QCOMPARE(f.value(u"Encabezado/Totales/MontoTotal"_s),
             EcfTools::fields(whole).value(u"Encabezado/Totales/MontoTotal"_s));
}

// Voids a fiscal-credit invoice with a type 34 note that references its receipt number and an
// earlier date. The note must carry modification code 1 and the voided invoice's full total.
void TestEcfDocuments::creditNoteVoidsTheInvoice()
{
    StoredSale sale = saleOf(Invoice{.receiptType = 2,
                                     .lines = {{5, 310.15}},
                                     .surcharge1 = 10,
                                     .document = TaxIds::rnc(u"13012345"_s)},
                             u"E310000000009"_s);
    QString problem;
    const auto figures = ReceiptFigures::of(sale, 1, &problem);
    QVERIFY2(figures, qPrintable(problem));
    // Holds the note's own number, the voided receipt and the voided invoice's date; the date is
    // written out as day-month-year.
    const CreditNoteReference ref{u"E340000000001"_s, sale.invoice.receipt, QDate(2026, 10, 1)};
    const auto note =
        ReceiptDocument::creditNote(sale, *figures, ref, QDateTime::currentDateTime());
    const QByteArray xml = signedDocument(*note);
    QVERIFY2(m_tools.schemaErrors(xml, m_tools.schemaOf(34)).isEmpty(),
             qPrintable(m_tools.schemaErrors(xml, m_tools.schemaOf(34))));
    QVERIFY2(m_tools.signatureErrors(xml, m_tools.certificatePem(m_certificate)).isEmpty(),
             qPrintable(m_tools.signatureErrors(xml, m_tools.certificatePem(m_certificate))));
    const auto f = EcfTools::fields(xml);
    QCOMPARE(f.value(u"Encabezado/IdDoc/TipoeCF"_s), u"34"_s);
    QCOMPARE(f.value(u"InformacionReferencia/NCFModificado"_s), u"E310000000009"_s);
    QCOMPARE(f.value(u"InformacionReferencia/CodigoModificacion"_s), u"1"_s);
    QCOMPARE(f.value(u"InformacionReferencia/FechaNCFModificado"_s), u"01-10-2026"_s);
    // More than 30 days after the voided invoice.
    QCOMPARE(f.value(u"Encabezado/IdDoc/IndicadorNotaCredito"_s), u"1"_s);
    QCOMPARE(f.value(u"Encabezado/Totales/MontoTotal"_s), text(sale.invoice.total));
}

void TestEcfDocuments::unfitInvoicesAreRefused_data()
{
    QTest::addColumn<Invoice>("invoice");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("cause");

    // Each cause is a substring the refusal message must contain.
    QTest::newRow("fiscal credit without RNC")
        << Invoice{.receiptType = 2, .lines = {{1, 100}}} << u"E310000000001"_s << u"RNC"_s;
    // No document is set, so the buyer stays unnamed on a large sale.
    QTest::newRow("consumer of 250,000 without document")
        << Invoice{.lines = {{1, 250000}}} << u"E320000000001"_s << u"250,000.00"_s;
    // The default tax of 18 stays set on a receiptType 4 sale.
    QTest::newRow("special regime charged ITBIS")
        << Invoice{.receiptType = 4, .lines = {{1, 100}}, .document = TaxIds::rnc(u"13012345"_s)}
        << u"E440000000001"_s << u"régimen especial"_s;
    QTest::newRow("a rate the format lacks")
        << Invoice{.lines = {{1, 100}}, .tax = 8} << u"E320000000001"_s << u"tasa de ITBIS"_s;
    QTest::newRow("a paper number") << Invoice{.lines = {{1, 100}}} << u"B0200000001"_s
                                    << u"no es un comprobante electrónico"_s;
    // An E31 number on a sale of the default receiptType 1.
    QTest::newRow("a number of another type")
        << Invoice{.lines = {{1, 100}}} << u"E310000000001"_s << u"tipo de la factura"_s;
}

void TestEcfDocuments::unfitInvoicesAreRefused()
{
    QFETCH(Invoice, invoice);
    QFETCH(QString, number);
    QFETCH(QString, cause);
    QString problem;
    // Refusal must happen in ReceiptFigures::of, before any document is built; the legal tip is 0.
    QVERIFY(!ReceiptFigures::of(saleOf(invoice, number), 0, &problem));
    QVERIFY2(problem.contains(cause), qPrintable(problem));
}

// Each case must fail to open, with the cause in the message: a missing file, a wrong password, a
// date past expiry, a PEM file instead of the expected container, and an empty path, which must
// name the ecf/certificate_file setting. Last, the short certificate opens at the present time, so
// its earlier failure came from the date alone.
void TestEcfDocuments::certificateProblemsAreNamed()
{
    const QString expiring = m_tools.makeCertificate(u"corto"_s, 1);
    const QString password = QString::fromLatin1(EcfTools::kPassword);
    const QDateTime now = QDateTime::currentDateTime();
    const struct
    {
        QString file;
        QString password;
        QDateTime at;
        QString cause;
    } cases[] = {
        {m_tools.folder() + u"/no-esta.p12"_s, password, now, u"No se encuentra"_s},
        {m_certificate, u"otra-clave"_s, now, u"clave del certificado"_s},
        {expiring, password, now.addDays(3), u"venció"_s},
        {m_tools.certificatePem(m_certificate), password, now, u"no es un certificado"_s},
        {QString(), password, now, u"ecf/certificate_file"_s},
    };
    for (const auto &c : cases) {
        QString problem;
        QVERIFY(!DocumentSigner::open(c.file, c.password, c.at, &problem));
        QVERIFY2(problem.contains(c.cause), qPrintable(problem));
    }
    QString problem;
    QVERIFY2(DocumentSigner::open(expiring, password, now, &problem), qPrintable(problem));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestEcfDocuments)
#include "tst_ecf_documents.moc"
