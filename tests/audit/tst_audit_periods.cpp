/*
 * Checks the period windows against invoices, counts and adjustments added through the fixture:
 * daily sales, inventory output, stock on a date, fiscal receipt stock, and surcharges with sales
 * per table. init adds an evening shift and three products; the stock test relies on pizza
 * starting at 20 and soda at 5. Each test adds its data, starts as a group, opens a window by menu
 * entry, sets dates through setPeriod and compares rows flattened by rows() into "|"-joined
 * strings. Two tests also compare with what StockQuery gives, and each test ends by printing a
 * report and searching the PDF text.
 */
#include "AuditFixture.h"

#include "common/RowListModel.h"
#include "frame/Db.h"
#include "frame/widgets/PagedQueryModel.h"
#include "inventory/stock/StockQuery.h"
#include "periodreports/PeriodStatementWindow.h"
#include "periodreports/ReceiptStockQuery.h"
#include "periodreports/StockOnDateWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Each loaded row as the listed columns joined by "|", money as plain text.
QStringList rows(const PagedQueryModel &model, const QStringList &columns,
                 const QStringList &money = {})
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList values;
        const QSqlRecord r = model.record(row);
        // Money columns are formatted through Money, e.g. "200.0000"; the rest use
        // QVariant::toString.
        for (const QString &c : columns)
            values << (money.contains(c) ? Money::fromVariant(r.value(c)).toPlainString()
                                         : r.value(c).toString());
        out << values.join(u'|');
    }
    return out;
}

// The same of held rows.
QStringList rows(const QList<QVariantMap> &held, const QStringList &columns,
                 const QStringList &money = {})
{
    QStringList out;
    for (const QVariantMap &r : held) {
        QStringList values;
        for (const QString &c : columns)
            values << (money.contains(c) ? Money::fromVariant(r.value(c)).toPlainString()
                                         : r.value(c).toString());
        out << values.join(u'|');
    }
    return out;
}

// A window with a single date has no end edit, so last is ignored there; the filter runs only
// after the dates are set.
void setPeriod(PeriodWindow &w, const QDate &first, const QDate &last)
{
    w.dtpFechaIni()->setDate(first);
    if (w.dtpFechaFin())
        w.dtpFechaFin()->setDate(last);
    w.filter();
}

} // namespace

class AuditPeriodsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { f.reset(); }
    void dailySales_data();
    void dailySales();
    void inventoryOutputMatchesTheCountBalance();
    void stockOnDateAgreesWithTheInventoryCount();
    void receiptStock_data();
    void receiptStock();
    void surchargesAndSalesPerTable();

private:
    std::unique_ptr<AuditFixture> f;
    int m_evening = 0;
    // Product ids from init, used to build the expected rows.
    int m_pizza = 0, m_soda = 0, m_cake = 0;
};

void AuditPeriodsTest::init()
{
    f = std::make_unique<AuditFixture>();
    if (!f->unavailable().isEmpty())
        return;
    m_evening = f->addShift(u"TARDE"_s);
    m_pizza = f->addProduct(u"PZ"_s, u"PIZZA"_s, 20);
    m_soda = f->addProduct(u"RF"_s, u"REFRESCO"_s, 5);
    m_cake = f->addProduct(u"BZ"_s, u"BIZCOCHO"_s, 0);
}

void AuditPeriodsTest::dailySales_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // In the expected rows, E, P and S stand for the evening shift, pizza and soda; dailySales
    // replaces them with ids, which are known only at run time.
    QTest::addColumn<QStringList>("expected"); // shift|product|quantity|value
    QTest::newRow("one day") << QDate(2015, 3, 2) << QDate(2015, 3, 2)
                             << QStringList{u"1|P|2|200.0000"_s, u"E|P|1|100.0000"_s};
    // From 1 to 3 March, shift 1 sold 3 + 2 pizzas (500) and 4 sodas (80), and the evening sold 1
    // pizza; the voided 9 pizzas are left out.
    QTest::newRow("range") << QDate(2015, 3, 1) << QDate(2015, 3, 3)
                           << QStringList{u"1|P|5|500.0000"_s, u"1|S|4|80.0000"_s,
                                          u"E|P|1|100.0000"_s};
    // Reversed dates give the same rows as the forward range.
    QTest::newRow("range reversed")
        << QDate(2015, 3, 3) << QDate(2015, 3, 1)
        << QStringList{u"1|P|5|500.0000"_s, u"1|S|4|80.0000"_s, u"E|P|1|100.0000"_s};
    // April has no invoices: no rows, and the report prints its no-data line.
    QTest::newRow("empty") << QDate(2015, 4, 1) << QDate(2015, 4, 30) << QStringList{};
}

void AuditPeriodsTest::dailySales()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, expected);
    const int a = f->addInvoice({.date = QDate(2015, 3, 1), .total = 380});
    f->addLine(a, m_pizza, 3, 100);
    f->addLine(a, m_soda, 4, 20);
    const int b = f->addInvoice({.date = QDate(2015, 3, 2), .total = 200});
    f->addLine(b, m_pizza, 2, 100);
    const int c = f->addInvoice({.date = QDate(2015, 3, 2), .shift = m_evening, .total = 100});
    f->addLine(c, m_pizza, 1, 100);
    const int voided = f->addInvoice({.date = QDate(2015, 3, 2), .state = u"AN"_s, .total = 900});
    f->addLine(voided, m_pizza, 9, 100);
    f->startAs(2);
    auto *w = f->open<PeriodStatementWindow>(u"VentasDiarias1"_s);
    setPeriod(*w, first, last);
    QCOMPARE(w->period(), Period::between(first, last));
    QStringList got =
        rows(w->sumsModel()->rows(), {u"COD_TRN"_s, u"COD_PDT"_s, u"TCTD_FAC"_s, u"TVAL_FAC"_s},
             {u"TVAL_FAC"_s});
    QStringList wanted;
    // Each row is taken by value, so replace changes a copy.
    for (QString row : expected) {
        row.replace(u"E|"_s, QString::number(m_evening) + u'|');
        row.replace(u"|P|"_s, u"|%1|"_s.arg(m_pizza));
        row.replace(u"|S|"_s, u"|%1|"_s.arg(m_soda));
        wanted << row;
    }
    QCOMPARE(got, wanted);
    w->cmdGenerar()->click();
    const QString text = AuditFixture::pdfText(w->lastReportPdf());
    if (expected.isEmpty())
        QVERIFY2(text.contains(u"No hay datos para el periodo indicado."_s), qPrintable(text));
    else
        QVERIFY2(text.contains(u"PIZZA"_s) && text.contains(u"Val. Total"_s), qPrintable(text));
}

// Sales of the count's date and shift count whatever the invoice's state;
// the window gives what the inventory program's count balance gives.
void AuditPeriodsTest::inventoryOutputMatchesTheCountBalance()
{
    REQUIRE_FIXTURE(*f);
    const QDate day(2015, 3, 5);
    // This 5 March count for shift 1 is the one listed; the 9 March count falls outside the chosen
    // dates.
    const int count = f->addCount(day, 1);
    f->addCountLine(count, m_pizza, 10, 2, 5, 1, 8);
    f->addCountLine(count, m_soda, 4, 0, 0, 0, 4);
    const int other = f->addCount(QDate(2015, 3, 9), 1);
    f->addCountLine(other, m_pizza, 1, 0, 0, 0, 1);
    const int sale = f->addInvoice({.date = day, .total = 300});
    f->addLine(sale, m_pizza, 3, 100);
    const int voided = f->addInvoice({.date = day, .state = u"AN"_s, .total = 200});
    f->addLine(voided, m_pizza, 2, 100);
    const int evening = f->addInvoice({.date = day, .shift = m_evening, .total = 700});
    f->addLine(evening, m_pizza, 7, 100);
    const int adjustment = f->addShiftAdjustment(day, 1);
    f->addShiftAdjustmentLine(adjustment, m_pizza, -1);
    f->startAs(1);
    auto *w = f->open<PeriodStatementWindow>(u"SalidadeInventario1"_s);
    // The dates are given last-first, and the range still covers the 5 March count.
    setPeriod(*w, QDate(2015, 3, 6), QDate(2015, 3, 1));
    // Pizza's SPV_ICT of 5 is the 3 sold plus the 2 voided on shift 1; the evening's 7 pizzas are
    // left out.
    const QStringList columns = {u"COD_PDT"_s,  u"EXT_PDT"_s, u"ENT_ICT"_s,
                                 u"SPV_ICT"_s,  u"SEP_ICT"_s, u"CDR_ICT"_s,
                                 u"SCDR_ICT"_s, u"CTD_ACT"_s, u"BAL_PDT"_s};
    // Pizza: expected (10 + 5) - (5 + 1) = 9, counted 8, adjusted -1: balance -2.
    QCOMPARE(rows(*w->model(), columns), (QStringList{u"%1|10|5|5|1|8|9|-1|-2"_s.arg(m_pizza),
                                                      u"%1|4|0|0|0|4|4|0|0"_s.arg(m_soda)}));
    QStringList balances;
    for (const CountBalance &b : StockQuery::countBalances(f->db(), count))
        balances << u"%1|%2|%3|%4|%5|%6|%7|%8|%9"_s.arg(b.productId)
                        .arg(b.EXT_PDT)
                        .arg(b.ENT_ICT)
                        .arg(b.SPV_ICT)
                        .arg(b.SEP_ICT)
                        .arg(b.CDR_ICT)
                        .arg(b.SCDR_ICT)
                        .arg(b.CTD_ACT)
                        .arg(b.BAL_PDT);
    // Both lists are sorted, so only their contents must match, not their order.
    balances.sort();
    QStringList shown = rows(*w->model(), columns);
    shown.sort();
    QCOMPARE(shown, balances);
    // Report button 1 prints the summary version of the report.
    w->reportButton(1)->click();
    const QString summary = AuditFixture::pdfText(w->lastReportPdf());
    QVERIFY2(summary.contains(u"Salida de Inventario - Resumen"_s) && summary.contains(u"MAÑANA"_s),
             qPrintable(summary));
}

void AuditPeriodsTest::stockOnDateAgreesWithTheInventoryCount()
{
    REQUIRE_FIXTURE(*f);
    const QDate day(2015, 3, 10);
    // Pizza: 20 - 3 sold (the voided 2 do not count) + 4 entered - 1 out - 2 adjusted = 18.
    const int sale = f->addInvoice({.date = QDate(2015, 3, 8), .total = 300});
    f->addLine(sale, m_pizza, 3, 100);
    const int voided = f->addInvoice({.date = QDate(2015, 3, 8), .state = u"AN"_s});
    f->addLine(voided, m_pizza, 2, 100);
    const int count = f->addCount(QDate(2015, 3, 9), 1);
    f->addCountLine(count, m_pizza, 17, 0, 4, 1, 20);
    const int adjustment = f->addShiftAdjustment(day, 1);
    f->addShiftAdjustmentLine(adjustment, m_pizza, -2);
    // A later sale is not yet counted on the day.
    const int later = f->addInvoice({.date = QDate(2015, 3, 11), .total = 100});
    f->addLine(later, m_pizza, 1, 100);
    // Soda: 5 - 5 sold = 0, not listed. Cake: never moved, 0, not listed.
    const int sodas = f->addInvoice({.date = QDate(2015, 3, 1), .total = 100});
    f->addLine(sodas, m_soda, 5, 20);
    f->startAs(1);
    auto *w = f->open<StockOnDateWindow>(u"Existencia1"_s);
    // This window has a single date edit and no end edit.
    QVERIFY(w->dtpFecha() && !w->dtpFechaFin());
    setPeriod(*w, day, day);
    // The row carries the stock as TEXT_PDT and the chosen date as FCH_PDT.
    const QList<QVariantMap> &shown = w->model()->rows();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().value(u"COD_PDT"_s).toInt(), m_pizza);
    QCOMPARE(shown.first().value(u"TEXT_PDT"_s).toInt(), 18);
    QCOMPARE(shown.first().value(u"IDN_PDT"_s).toString(), u"PZ"_s);
    QCOMPARE(shown.first().value(u"FCH_PDT"_s).toDate(), day);
    // The inventory program's count of that date starts from the same figures.
    const int workingId = -4242;
    StockQuery::insertCountLines(f->db(), workingId, 1, day);
    QSqlQuery lines = run(f->db(),
                          u"SELECT COD_PDT, EXT_PDT FROM ICT_DTA WHERE COD_ICT = ? AND EXT_PDT <> 0"
                          " ORDER BY COD_PDT"_s,
                          {workingId});
    QList<QPair<int, int>> counted;
    while (lines.next())
        counted.append({lines.value(0).toInt(), lines.value(1).toInt()});
    // The same 18 pizzas and nothing else.
    QCOMPARE(counted, (QList<QPair<int, int>>{{m_pizza, 18}}));
    w->cmdGenerar()->click();
    const QString text = AuditFixture::pdfText(w->lastReportPdf());
    QVERIFY2(text.contains(u"PIZZA"_s) && !text.contains(u"REFRESCO"_s), qPrintable(text));
}

void AuditPeriodsTest::receiptStock_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected"); // type|remaining|state
    const QStringList all = {u"1|0|Agotado"_s, u"2|3|En el minimo"_s, u"1|4|Suficiente"_s};
    // Order 0 is by id, the order in which the series are added.
    QTest::newRow("Todos por ID") << 0 << 0 << all;
    // Order 2 is by type, putting both type-1 series before the type-2 one.
    QTest::newRow("Todos por Tipo") << 0 << 2 << QStringList{all.at(0), all.at(2), all.at(1)};
    // Filter 1 with type 1 chosen keeps only the type-1 series.
    QTest::newRow("Por Tipo 1") << 1 << 0 << QStringList{all.at(0), all.at(2)};
}

void AuditPeriodsTest::receiptStock()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, filter);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    f->addReceiptSeries(1, 3, 3, 1); // none left
    f->addReceiptSeries(2, 5, 2, 3); // exactly the minimum left
    f->addReceiptSeries(1, 6, 2, 3); // more than the minimum
    f->startAs(5);
    auto *w = f->open<ReceiptStockQuery>(u"ComprobantesFiscalesExistencia1"_s);
    QVERIFY(w);
    // The type combo stays hidden until filter 1 is chosen and shown.
    QVERIFY(!w->cbxTipo()->isVisible());
    w->cbxFiltro()->setCurrentIndex(filter);
    w->showChosenFilter();
    QCOMPARE(w->cbxTipo()->isVisible(), filter == 1);
    // Type 1 is chosen in every row; the expected rows show that it narrows the list only under
    // filter 1.
    w->cbxTipo()->setCurrentIndex(w->cbxTipo()->findData(1));
    w->cbxOrganizar()->setCurrentIndex(order);
    w->runFilter();
    QCOMPARE(rows(*w->model(), {u"COD_TIP"_s, u"NCF_CNT"_s, u"EST_NCF"_s}), expected);
    w->generateReport();
    const QString text = AuditFixture::pdfText(w->lastReportPdf());
    QVERIFY2(text.contains(u"Agotado"_s) && text.contains(u"Restantes"_s), qPrintable(text));
}

void AuditPeriodsTest::surchargesAndSalesPerTable()
{
    REQUIRE_FIXTURE(*f);
    const int terrace = f->addTable(u"TERRAZA"_s);
    const QDate day(2015, 3, 4);
    const int a = f->addInvoice(
        {.date = day, .total = 110, .table = terrace, .surcharge1 = 10, .surcharge2 = 0});
    f->addInvoice({.date = day, .total = 90, .table = terrace});
    const int voided = f->addInvoice(
        {.date = day, .state = u"AN"_s, .total = 55, .table = terrace, .surcharge1 = 5});
    f->addInvoice({.date = day, .kind = 2, .total = 300, .courier = 0});
    f->addInvoice({.date = day, .kind = 2, .total = 200, .courier = 0});
    f->startAs(1);
    auto *surcharges = f->open<PeriodStatementWindow>(u"Parametros1"_s);
    setPeriod(*surcharges, day, day);
    // Every state, by date and id.
    QStringList got = rows(*surcharges->model(), {u"ID_FAC"_s, u"PMT12_FAC"_s}, {u"PMT12_FAC"_s});
    QCOMPARE(got.size(), 5);
    // The first invoice's surcharge1 of 10 shows as PMT12_FAC 10.0000. The voided invoice, third
    // in id order, is listed with its 5.
    QCOMPARE(got.first(), u"%1|10.0000"_s.arg(a));
    QCOMPARE(got.at(2), u"%1|5.0000"_s.arg(voided));
    const int column = surcharges->model()->record().indexOf(u"PMT12_FAC"_s);
    // Named from the start, and still after the minute's refresh.
    QCOMPARE(surcharges->model()->headerData(column, Qt::Horizontal).toString(), u"LEY"_s);
    f->main().refreshParameters();
    QCOMPARE(surcharges->model()->headerData(column, Qt::Horizontal).toString(), u"LEY"_s);

    auto *tables = f->open<PeriodStatementWindow>(u"Generales1"_s);
    setPeriod(*tables, day, day);
    // TERRAZA has 110 + 90 = 200 over two valid invoices; the voided 55 is left out. The two
    // deliveries, 300 + 200, make the side row's 500.
    QCOMPARE(rows(tables->sumsModel()->rows(), {u"NOM_MSS"_s, u"CNT_FAC"_s, u"TTOT_FAC"_s},
                  {u"TTOT_FAC"_s}),
             QStringList{u"TERRAZA|2|200.0000"_s});
    QCOMPARE(rows(tables->sideModel()->rows(), {u"CNT_FAC"_s, u"TTOT_FAC"_s}, {u"TTOT_FAC"_s}),
             QStringList{u"2|500.0000"_s});
    tables->cmdGenerar()->click();
    const QString text = AuditFixture::pdfText(tables->lastReportPdf());
    QVERIFY2(text.contains(u"TERRAZA"_s) && text.contains(u"500.00"_s), qPrintable(text));
}

QTEST_MAIN(AuditPeriodsTest)
#include "tst_audit_periods.moc"
