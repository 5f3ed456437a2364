/*
 * Compares the audit windows' money figures with the sales program's salesfigures functions over
 * one month of invoices in three currencies. init builds the month: an evening shift, two
 * products, a table, invoices in RD$, US$ and EU$ at their own rates, a voided invoice and a
 * single catch-all delivery class. auditAndSalesAgree reads the sales figures first, then opens
 * each audit window as group 1. It collects one Figure per amount and checks them together, so a
 * failure names the figure and its three values. summaryReportPrintsLocalTotals checks that the
 * printed history summary adds amounts converted to RD$.
 */
#include "AuditFixture.h"

#include "analysis/DeliveryClasses.h"
#include "analysis/SalesAnalysis.h"
#include "common/RowListModel.h"
#include "frame/Db.h"
#include "periodreports/PeriodStatementWindow.h"
#include "queries/FilterQueryWindow.h"
#include "queries/SalesFigures.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// The queried period, the whole of March 2015, which holds every invoice from init.
const QDate Mar1(2015, 3, 1), Mar31(2015, 3, 31);

Money money(const QVariant &value)
{
    return Money::fromVariant(value);
}

// Expected amounts are written in ten-thousandths: 6346367 is 634.6367.
Money units(qint64 n)
{
    return Money::fromUnits(n);
}

// The rows of a held view keyed by one column.
QMap<qint64, QVariantMap> byKey(const QList<QVariantMap> &rows, const QString &key)
{
    QMap<qint64, QVariantMap> out;
    // A later row with the same key replaces an earlier one, so each key should appear once per
    // view.
    for (const QVariantMap &r : rows)
        out.insert(r.value(key).toLongLong(), r);
    return out;
}

// A money column added over held rows, per key.
QMap<qint64, Money> summed(const QList<QVariantMap> &rows, const QString &key,
                           const QString &column)
{
    QMap<qint64, Money> out;
    // Rows sharing a key are added together, so the per-shift rows of one product become one
    // product total.
    for (const QVariantMap &r : rows)
        out[r.value(key).toLongLong()] += money(r.value(column));
    return out;
}

void chooseMarch(FilterQueryWindow &w, int rangeChoice)
{
    // The steps run in this order: pick the range filter by index, let the window show its
    // controls, set both dates, then filter.
    w.cbxFiltro()->setCurrentIndex(rangeChoice);
    w.showChosenFilter();
    w.dtpBuscar1()->setDate(Mar1);
    w.dtpBuscar2()->setDate(Mar31);
    w.filter();
}

} // namespace

// The audit adds invoices of several currencies as the sales program does:
// each invoice at its own rates, with one rounding per sum.
class AuditCurrenciesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { f.reset(); }
    void auditAndSalesAgree();
    void summaryReportPrintsLocalTotals();

private:
    // One compared amount: its label, what the audit window gives, what the sales program gives,
    // and the hand-worked value both must equal.
    struct Figure
    {
        QString name;
        Money audit;
        Money sales;
        Money expected;
    };
    void check(const QList<Figure> &figures);

    std::unique_ptr<AuditFixture> f;
    // Ids assigned by the fixture in init; the checks key expected rows by them because they are
    // known only at run time.
    int m_evening = 0, m_pizza = 0, m_soda = 0;
};

// March 2015, RD$ at 1, US$ at 58.50 or 60.00, EU$ at 63.25:
//   a 03-02 table    shift 1  RD$ 350.00 tax 50.00 cash   pizza 2 x 100, soda 5 x 30
//   b 03-02 table    evening  US$   2.00 tax  0.20 card   pizza 1 x 2       (117.00)
//   c 03-03 delivery shift 1  EU$   4.50 tax  0.50 cash   soda 3 x 1.5      (284.625)
//   d 03-05 delivery evening  US$   3.00 tax  0.30 cash   pizza 4 x 0.75 at 60 (180.00)
//   e, f 03-06 table shift 1  US$ 0.0001 each, cash: 0.00585 each, 0.0117 together
//   v 03-04 table    shift 1  EU$ voided 900.00, soda 600 x 1.5
void AuditCurrenciesTest::init()
{
    f = std::make_unique<AuditFixture>();
    // With no fixture nothing is added; each test begins with REQUIRE_FIXTURE.
    if (!f->unavailable().isEmpty())
        return;
    m_evening = f->addShift(u"TARDE"_s);
    m_pizza = f->addProduct(u"PZ"_s, u"PIZZA"_s);
    m_soda = f->addProduct(u"RF"_s, u"REFRESCO"_s);
    const int table = f->addTable(u"TERRAZA"_s);
    const QDate mar2(2015, 3, 2), mar3(2015, 3, 3), mar4(2015, 3, 4), mar5(2015, 3, 5),
        mar6(2015, 3, 6);
    const int a =
        f->addInvoice({.date = mar2, .total = 350, .table = table, .tax = 50, .cash = 350});
    f->addLine(a, m_pizza, 2, 100);
    f->addLine(a, m_soda, 5, 30);
    const int b = f->addInvoice({.date = mar2,
                                 .shift = m_evening,
                                 .total = 2,
                                 .table = table,
                                 .tax = 0.2,
                                 .card = 2,
                                 .currency = 2});
    f->addLine(b, m_pizza, 1, 2);
    const int c = f->addInvoice({.date = mar3,
                                 .kind = 2,
                                 .total = 4.5,
                                 .minutes = 30,
                                 .tax = 0.5,
                                 .cash = 4.5,
                                 .currency = 3});
    f->addLine(c, m_soda, 3, 1.5);
    const int d = f->addInvoice({.date = mar5,
                                 .kind = 2,
                                 .shift = m_evening,
                                 .total = 3,
                                 .minutes = 50,
                                 .tax = 0.3,
                                 .cash = 3,
                                 .currency = 2,
                                 .usRate = 60});
    f->addLine(d, m_pizza, 4, 0.75);
    for (int i = 0; i < 2; ++i)
        f->addInvoice(
            {.date = mar6, .total = 0.0001, .table = table, .cash = 0.0001, .currency = 2});
    const int v = f->addInvoice(
        {.date = mar4, .state = u"AN"_s, .total = 900, .table = table, .cash = 900, .currency = 3});
    f->addLine(v, m_soda, 600, 1.5);
    // One class from 0 to 0 with the final flag replaces the fixture's classes, so the classes
    // summary has a single row holding every delivery order.
    run(f->db(), u"DELETE FROM DAT_MDA"_s);
    run(f->db(), u"INSERT INTO DAT_MDA (ID_MDA, DSC_MDA, INI_MDA, FIN_MDA, FNL_MDA)"
                 " VALUES (1, 'TODAS', 0, 0, 1)"_s);
}

void AuditCurrenciesTest::check(const QList<Figure> &figures)
{
    for (const Figure &x : figures) {
        QVERIFY2(x.audit == x.expected && x.sales == x.expected,
                 qPrintable(u"%1: audit %2, sales %3, expected %4"_s.arg(
                     x.name, x.audit.toPlainString(), x.sales.toPlainString(),
                     x.expected.toPlainString())));
    }
}

void AuditCurrenciesTest::auditAndSalesAgree()
{
    REQUIRE_FIXTURE(*f);
    const SalesQueryInput march{.choice = salesfigures::ByRange, .from = Mar1, .to = Mar31};
    // The sales program's figures are read before startAs, straight from the fixture's connection.
    const auto salesShifts =
        byKey(salesfigures::summaryTotals(f->db(), march).value(u"DAT_FAC51"_s), u"COD_TRN"_s);
    const QVariantMap salesPeriod =
        salesfigures::periodSales(f->db(), march).views.value(u"DAT_VPP"_s).value(0);
    const auto salesProducts =
        summed(salesfigures::dailySales(f->db(), march).views.value(u"DAT_VVTD2"_s), u"COD_PDT"_s,
               u"TVAL_FAC"_s);

    f->startAs(1);
    QList<Figure> figures;
    // The invoice history and the invoice summary, per shift.
    const QList<std::tuple<QString, int, QString>> windows = {
        {u"HistoricodeFacturas1"_s, 5, u"COD_DOC"_s}, {u"Resumen1"_s, 3, u"COD_TRN"_s}};
    // Index 1 is shift 1 and index 2 the evening shift. Shift 1 totals 350 + 4.5 x 63.25 + 0.0117
    // = 634.6367, all of it cash, with tax 50 + 0.5 x 63.25 = 81.625. The evening totals 2 x 58.50
    // + 3 x 60 = 297, with tax 0.2 x 58.50 + 0.3 x 60 = 29.7, paid as 180 cash and 117 card.
    const QList<std::tuple<int, QString, qint64>> shiftSums = {
        {1, u"TTOT_FAC"_s, 6346367}, {1, u"TIMP_FAC"_s, 816250},  {1, u"TPEF_FAC"_s, 6346367},
        {1, u"TPTR_FAC"_s, 0},       {2, u"TTOT_FAC"_s, 2970000}, {2, u"TIMP_FAC"_s, 297000},
        {2, u"TPEF_FAC"_s, 1800000}, {2, u"TPTR_FAC"_s, 1170000}};
    for (const auto &[entry, rangeChoice, key] : windows) {
        auto *w = f->open<FilterQueryWindow>(entry);
        chooseMarch(*w, rangeChoice);
        const auto audit = byKey(w->summaryRows(), key);
        // Only shift 1 and the evening have valid invoices, so each window shows two rows.
        QCOMPARE(audit.size(), 2);
        for (const auto &[shiftIndex, column, expected] : shiftSums) {
            const qint64 shift = shiftIndex == 1 ? 1 : m_evening;
            figures << Figure{entry + u" shift %1 "_s.arg(shift) + column,
                              money(audit.value(shift).value(column)),
                              money(salesShifts.value(shift).value(column)), units(expected)};
        }
    }
    // Daily sales per product: the audit's shift rows added up.
    auto *daily = f->open<PeriodStatementWindow>(u"VentasDiarias1"_s);
    daily->dtpFechaIni()->setDate(Mar1);
    daily->dtpFechaFin()->setDate(Mar31);
    daily->filter();
    const auto auditProducts = summed(daily->sumsModel()->rows(), u"COD_PDT"_s, u"TVAL_FAC"_s);
    // Pizza is 200 + 1 x 2 x 58.50 + 4 x 0.75 x 60 = 497. Soda is 150 + 3 x 1.5 x 63.25 = 434.625;
    // the voided soda line is left out.
    figures << Figure{u"daily sales, pizza"_s, auditProducts.value(m_pizza),
                      salesProducts.value(m_pizza), units(4970000)}
            << Figure{u"daily sales, soda"_s, auditProducts.value(m_soda),
                      salesProducts.value(m_soda), units(4346250)};
    // Sales per table beside the delivery orders: the whole period's sales.
    auto *tables = f->open<PeriodStatementWindow>(u"Generales1"_s);
    tables->dtpFechaIni()->setDate(Mar1);
    tables->dtpFechaFin()->setDate(Mar31);
    tables->filter();
    QCOMPARE(tables->sumsModel()->rows().size(), 1);
    QCOMPARE(tables->sideModel()->rows().size(), 1);
    const Money atTables = money(tables->sumsModel()->rows().first().value(u"TTOT_FAC"_s));
    const Money delivered = money(tables->sideModel()->rows().first().value(u"TTOT_FAC"_s));
    // Tables give 350 + 117 + 0.0117 = 467.0117 and delivery 284.625 + 180 = 464.625, together
    // 931.6367.
    figures << Figure{u"tables and delivery"_s, atTables + delivered,
                      money(salesPeriod.value(u"TOT_FAC"_s)), units(9316367)};
    // The same split by the analysis (to the cent) and the delivery-time classes.
    const SalesAnalysisResult analysis =
        SalesAnalysis::compute(f->db(), Period::between(Mar1, Mar31));
    // The analysis rounds to the cent, so the sales total is rounded the same way: 9316367 / 100 =
    // 93163.67, half-even to 93164, times 100 gives 931.64.
    const Money salesCents =
        units(divideRoundHalfEven(money(salesPeriod.value(u"TOT_FAC"_s)).units(), 100) * 100);
    const QList<QVariantMap> classes =
        DeliveryClasses::summary(f->db(), Period::between(Mar1, Mar31));
    QCOMPARE(classes.size(), 1);
    // Delivery's 464.625 rounds half to even to 464.62 in the analysis. The tables and
    // analysis-delivery figures compare a value with itself, so only the expected amount tests
    // them.
    figures << Figure{u"analysis, all"_s, analysis.all.total, salesCents, units(9316400)}
            << Figure{u"tables"_s, atTables, atTables, units(4670117)}
            << Figure{u"delivery"_s, delivered, money(classes.first().value(u"TTOT_FAC"_s)),
                      units(4646250)}
            << Figure{u"analysis, delivery"_s, analysis.delivery.total, analysis.delivery.total,
                      units(4646200)};
    check(figures);
}

void AuditCurrenciesTest::summaryReportPrintsLocalTotals()
{
    REQUIRE_FIXTURE(*f);
    f->startAs(1);
    auto *w = f->open<FilterQueryWindow>(u"HistoricodeFacturas1"_s);
    chooseMarch(*w, 5);
    // Queues one yes answer for a question shown while the report is generated.
    f->messages().answers = {true};
    w->generateReport();
    const QString text = AuditFixture::pdfText(w->lastReportPdf());
    // Shift 1: 350.00 + 284.625 + 0.0117, printed to the cent.
    QVERIFY2(text.contains(u"(RD$)"_s) && text.contains(u"634.64"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"354.50"_s), qPrintable(text)); // the amounts as stored, added
}

QTEST_MAIN(AuditCurrenciesTest)
#include "tst_audit_currencies.moc"
