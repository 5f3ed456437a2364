/*
 * Qt Test cases for the sales query windows: daily sales, sales by product group, the invoice
 * summary, period totals behind an auditor password, and the state of a customer's orders. init
 * gives each test a fresh fixture holding three products, an evening shift, a customer with a
 * sub-customer, a cashier user, a courier and ten invoices in three currencies and three states;
 * cleanup destroys it. Each test opens a window from a menu entry, sets its filters and filters by
 * clicking the button or calling filter(). It then compares grid rows, result views or report
 * views, written as "a|b|c" texts, and the text of the generated PDF. Money cells are compared as
 * plain decimals, so the expected figures keep every digit.
 */
#include "QueryFixture.h"

#include "frame/Money.h"
#include "queries/AuditorPasswordDialog.h"
#include "queries/SalesFigures.h"
#include "queries/SalesQueryWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

using Rows = QStringList;

// Money comes out as a plain decimal and dates in ISO form; any other value is cut to ten
// characters, which leaves the date part of an ISO date-time text.
QString cell(const QVariant &value, bool money)
{
    if (money)
        return Money::fromVariant(value).toPlainString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString().left(10);
}

// Rows as "a|b|c" texts of the given columns; money columns as plain decimals.
Rows rowsOf(const QList<QVariantMap> &rows, const QStringList &columns,
            const QStringList &money = {})
{
    Rows out;
    for (const QVariantMap &row : rows) {
        QStringList cells;
        for (const QString &c : columns)
            cells << cell(row.value(c), money.contains(c));
        out << cells.join(u'|');
    }
    return out;
}

// The invoice ids the grid of a list window shows, every page read.
QList<int> listedIds(SalesQueryWindow &w)
{
    // Without fetching every page, rowCount would only count the rows the model has already
    // fetched.
    while (w.model()->canFetchMore())
        w.model()->fetchMore();
    QList<int> ids;
    for (int row = 0; row < w.model()->rowCount(); ++row)
        ids << w.model()->record(row).value(u"ID_FAC"_s).toInt();
    return ids;
}

// An invalid second date leaves the second picker as it was, which suits choices that use only one
// date.
void setDates(SalesQueryWindow &w, const QDate &first, const QDate &second)
{
    w.dtpBuscar1()->setDate(first);
    if (second.isValid())
        w.dtpBuscar2()->setDate(second);
}

const QDate Mar1(2026, 3, 1), Mar2(2026, 3, 2), Mar3(2026, 3, 3), Mar4(2026, 3, 4),
    Mar5(2026, 3, 5), Mar9(2026, 3, 9), Mar10(2026, 3, 10), Feb27(2026, 2, 27);

} // namespace

class TestSalesQueries : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Resetting here gives every test and every data row a new folder, so rows added by one test
    // never reach another.
    void cleanup() { f.reset(); }
    void dailySales_data();
    void dailySales();
    void dailyReports();
    void conversionRoundsOnce();
    void groupSales();
    void summaryChoices_data();
    void summaryChoices();
    void summaryReports();
    void periodTotals_data();
    void periodTotals();
    void customerOrders_data();
    void customerOrders();

private:
    // Starts the program as a group 1 user on the first call only; later calls open windows in the
    // same running program.
    SalesQueryWindow *open(const QString &entry);
    std::unique_ptr<QueryFixture> f;
    // Products, the evening shift, customer X and the invoices i1 .. i10.
    int m_rice = 0, m_chicken = 0, m_juice = 0;
    int m_evening = 0, m_x = 0, m_xHome = 0, m_cashier = 0, m_courier = 0;
    QList<int> m_inv; // m_inv[n] is invoice i<n>; m_inv[0] unused
};

// All sums in RD$. US$ at 58.5 or 60, EU$ at 63.25, each invoice at its own rate:
//   i1 03-02 FC RD$  350.00 shift 1  rice 2 x 100, chicken 1 x 150  cash 400, change 50
//   i2 03-02 FC US$    2.00 evening  rice 1 x 2 (117.00)           card 2
//   i3 03-03 FC EU$    4.50 shift 1  chicken 3 x 1.5 (284.625)     cash 5, change 0.5; X
//   i4 03-03 AN RD$  500.00 shift 1  rice 5 x 100
//   i5 03-04 PR RD$  150.00 shift 1  chicken 1 x 150
//   i6 03-05 FC US$    3.00 evening  juice 4 x 0.75 at 60 (180.00) cash 3; X
//   i7 02-27 FC RD$   40.00 shift 1  juice 1 x 40                  cash 40
//   i8 03-02 FC US$    1.00 evening  rice 1 x 1 at 60 (60.00)      card 1
//   i9 03-09 AN RD$   10.00 shift 1  juice 1 x 10; X
//  i10 03-03 PR RD$   20.00 shift 1  X
void TestSalesQueries::init()
{
    f = std::make_unique<QueryFixture>();
    if (!f->unavailable().isEmpty())
        QSKIP(qPrintable(f->unavailable()));
    m_rice = f->addProduct(u"ARROZ"_s);
    m_chicken = f->addProduct(u"POLLO"_s);
    m_juice = f->addProduct(u"JUGO"_s);
    m_evening = f->addShift(u"TARDE"_s);
    m_x = f->addCustomer(u"XIOMARA"_s, u"(809)555-0101"_s);
    m_xHome = f->addSubCustomer(m_x, u"XIOMARA CASA"_s);
    // The cashier is a group 4 user; its id goes into the modifiedBy field of i1 and i6.
    m_cashier = f->folder().addUser(u"CAJERA"_s, u"Clave.Cajera1"_s, 4);
    m_courier = f->addCourier(u"PEDRO"_s);
    // Each invoice is added first, then its lines under the new id, and the id is appended so that
    // its position in m_inv matches its label.
    const auto add = [this](QueryInvoice i, QList<std::tuple<int, int, double>> lines) {
        const int id = f->addInvoice(i);
        for (const auto &[product, quantity, price] : lines)
            f->addLine(id, product, quantity, price);
        m_inv << id;
    };
    // The placeholder has to be in place before the first add, so i1 lands at index 1.
    m_inv = {0};
    // Only i1 gets an invoice number; every other invoice stores a null number.
    add({.date = Mar2,
         .total = 350,
         .tax = 50,
         .cash = 400,
         .change = 50,
         .modifiedBy = m_cashier,
         .difference = 25,
         .number = u"20260302080000"_s},
        {{m_rice, 2, 100}, {m_chicken, 1, 150}});
    add({.date = Mar2, .currency = 2, .total = 2, .tax = 0.2, .card = 2, .shift = m_evening},
        {{m_rice, 1, 2}});
    add({.date = Mar3,
         .currency = 3,
         .total = 4.5,
         .tax = 0.5,
         .cash = 5,
         .change = 0.5,
         .customer = m_x,
         .subCustomer = m_xHome,
         .courier = m_courier},
        {{m_chicken, 3, 1.5}});
    add({.date = Mar3, .state = u"AN"_s, .total = 500, .cash = 500}, {{m_rice, 5, 100}});
    add({.date = Mar4, .state = u"PR"_s, .total = 150}, {{m_chicken, 1, 150}});
    add({.date = Mar5,
         .currency = 2,
         .usRate = 60,
         .total = 3,
         .cash = 3,
         .shift = m_evening,
         .customer = m_x,
         .modifiedBy = m_cashier},
        {{m_juice, 4, 0.75}});
    add({.date = Feb27, .total = 40, .cash = 40}, {{m_juice, 1, 40}});
    add({.date = Mar2, .currency = 2, .usRate = 60, .total = 1, .card = 1, .shift = m_evening},
        {{m_rice, 1, 1}});
    add({.date = Mar9, .state = u"AN"_s, .total = 10, .cash = 10, .customer = m_x},
        {{m_juice, 1, 10}});
    // i10 has no lines, so it never shows in product figures, only in the order state list.
    add({.date = Mar3, .state = u"PR"_s, .total = 20, .customer = m_x}, {});
}

SalesQueryWindow *TestSalesQueries::open(const QString &entry)
{
    if (!f->started())
        f->startAs(1);
    return f->open<SalesQueryWindow>(entry);
}

void TestSalesQueries::dailySales_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("second");
    QTest::addColumn<Rows>("byDay");     // date|product|quantity|value
    QTest::addColumn<Rows>("byProduct"); // product|quantity|value
    QTest::addColumn<Rows>("days");
    QTest::addColumn<QString>("totals"); // from|to|quantity|value

    // Rice on i1's day is i1's 2 x 100, i2's US$2 at 58.5 and i8's US$1 at 60: quantity 2+1+1 = 4,
    // value 200 + 117 + 60 = 377. Chicken on i3's day comes from i3 alone, 4.50 at 63.25 =
    // 284.625.
    const Rows march = {u"2026-03-02|ARROZ|4|377.0000"_s, u"2026-03-02|POLLO|1|150.0000"_s,
                        u"2026-03-03|POLLO|3|284.6250"_s, u"2026-03-05|JUGO|4|180.0000"_s};
    // Chicken adds i1's one at 150 to i3's three at 284.625, giving 4 and 434.625.
    const Rows marchProducts = {u"ARROZ|4|377.0000"_s, u"JUGO|4|180.0000"_s, u"POLLO|4|434.6250"_s};
    const Rows marchDays = {u"2026-03-02"_s, u"2026-03-03"_s, u"2026-03-05"_s};
    // Totals add up the four day rows: 4+1+3+4 = 12 and 377 + 150 + 284.625 + 180 = 991.625. i7
    // lies before the range and i9 is voided.
    QTest::newRow("March so far") << Mar1 << Mar10 << march << marchProducts << marchDays
                                  << u"2026-03-01|2026-03-10|12|991.6250"_s;
    QTest::newRow("reversed dates") << Mar10 << Mar1 << march << marchProducts << marchDays
                                    << u"2026-03-01|2026-03-10|12|991.6250"_s;
    // The voided rice of i4 and the in-process chicken of i5 never count.
    QTest::newRow("one day") << Mar3 << Mar3 << Rows{u"2026-03-03|POLLO|3|284.6250"_s}
                             << Rows{u"POLLO|3|284.6250"_s} << Rows{u"2026-03-03"_s}
                             << u"2026-03-03|2026-03-03|3|284.6250"_s;
    // i5, in process, is the only invoice that day, so every list is empty while the totals row
    // still appears with zeros.
    QTest::newRow("only in process")
        << Mar4 << Mar4 << Rows{} << Rows{} << Rows{} << u"2026-03-04|2026-03-04|0|0.0000"_s;
    // The totals row carries the chosen range even when no invoice falls in it.
    QTest::newRow("no sales") << QDate(2026, 1, 1) << QDate(2026, 1, 31) << Rows{} << Rows{}
                              << Rows{} << u"2026-01-01|2026-01-31|0|0.0000"_s;
}

void TestSalesQueries::dailySales()
{
    QFETCH(QDate, first);
    QFETCH(QDate, second);
    QFETCH(Rows, byDay);
    QFETCH(Rows, byProduct);
    QFETCH(Rows, days);
    QFETCH(QString, totals);
    SalesQueryWindow *w = open(u"VentasDiarias1"_s);
    QVERIFY(w);
    QCOMPARE(w->objectName(), u"TfrmCon_VVTD"_s);
    setDates(*w, first, second);
    // Clicking the button goes through the window's own signal path; other tests call filter()
    // directly.
    w->cmdFiltrar()->click();
    // Reversed dates are swapped where the user sees them.
    QCOMPARE(w->dtpBuscar1()->date(), std::min(first, second));
    QCOMPARE(w->dtpBuscar2()->date(), std::max(first, second));
    const QStringList sums = {u"TVAL_FAC"_s};
    const QStringList dayColumns = {u"FCH_FAC"_s, u"PDT_FAC"_s, u"TCTD_FAC"_s, u"TVAL_FAC"_s};
    // The grid shows the same rows as the DAT_VVTD view of the result.
    QCOMPARE(rowsOf(w->gridRows(), dayColumns, sums), byDay);
    const SalesQueryResult &r = w->result();
    QCOMPARE(rowsOf(r.views.value(u"DAT_VVTD"_s), dayColumns, sums), byDay);
    QCOMPARE(
        rowsOf(r.views.value(u"DAT_VVTD2"_s), {u"PDT_FAC"_s, u"TCTD_FAC"_s, u"TVAL_FAC"_s}, sums),
        byProduct);
    QCOMPARE(rowsOf(r.views.value(u"FCH_VVTD"_s), {u"FCH_FAC"_s}), days);
    QCOMPARE(rowsOf(r.views.value(u"FCH_VVTD2"_s),
                    {u"FCH_INI"_s, u"FCH_FIN"_s, u"TCTD_FAC"_s, u"TVAL_FAC"_s}, sums),
             Rows{totals});
    QVERIFY(f->messages().shown.isEmpty());
    QueryFixture::shoot(w, u"ventas_diarias"_s);
}

void TestSalesQueries::dailyReports()
{
    SalesQueryWindow *w = open(u"VentasDiarias1"_s);
    QVERIFY(w);
    setDates(*w, Mar1, Mar10);
    w->filter();
    // The grid shows values as money.
    const QModelIndex value = w->grid()->model()->index(0, 3);
    const auto *delegate =
        qobject_cast<QStyledItemDelegate *>(w->grid()->itemDelegateForIndex(value));
    QVERIFY(delegate);
    QCOMPARE(delegate->displayText(value.data(), QLocale()), u"377.00"_s);
    // Answers are used in order by the confirmation: true picks the report by product, and false
    // below picks the report by day.
    f->messages().answers = {true};
    w->generateReport();
    QVERIFY(f->messages().saw(Messages::Kind::Confirmation,
                              u"Quiere imprimir reporte Generalizado?"_s));
    QVERIFY(!w->lastReportPdf().isEmpty());
    const QString general = QueryFixture::pdfText(w->lastReportPdf());
    QVERIFY2(general.contains(u"Ventas por Producto"_s), qPrintable(general));
    QVERIFY(general.contains(u"434.62"_s)); // chicken over the period, half to even
    QVERIFY(general.contains(u"991.62"_s));

    f->messages().answers = {false};
    w->generateReport();
    const QString byDay = QueryFixture::pdfText(w->lastReportPdf());
    QVERIFY2(byDay.contains(u"Ventas Diarias"_s), qPrintable(byDay));
    QVERIFY(byDay.contains(u"377.00"_s));
    QVERIFY(byDay.contains(u"284.62"_s));
    // The report prints dates day first, unlike the ISO dates compared in the grid.
    QVERIFY(byDay.contains(u"05/03/2026"_s));
}

// Dollars at two rates, each worth half a unit over the last one kept: the
// day's value is what both are worth together, rounded once (0.0119), not
// the sum of each rounded alone (0.0058 + 0.0060).
void TestSalesQueries::conversionRoundsOnce()
{
    const QDate day(2025, 6, 15);
    // The extra product makes this day's sales easy to single out; the products from init keep
    // their ids.
    const int salt = f->addProduct(u"SAL"_s);
    for (double rate : {58.5, 60.5}) {
        const int id = f->addInvoice(
            {.date = day, .currency = 2, .usRate = rate, .total = 0.0001, .cash = 0.0001});
        f->addLine(id, salt, 1, 0.0001);
    }
    SalesQueryWindow *w = open(u"VentasDiarias1"_s);
    QVERIFY(w);
    setDates(*w, day, day);
    w->filter();
    QCOMPARE(rowsOf(w->gridRows(), {u"PDT_FAC"_s, u"TCTD_FAC"_s, u"TVAL_FAC"_s}, {u"TVAL_FAC"_s}),
             Rows{u"SAL|2|0.0119"_s});

    SalesQueryWindow *summary = open(u"Resumen1"_s);
    QVERIFY(summary);
    // The by-day choice reads only the first date picker, so only it is set.
    summary->cbxFiltro()->setCurrentIndex(salesfigures::ByDay);
    summary->showChosenFilter();
    summary->dtpBuscar1()->setDate(day);
    summary->filter();
    QCOMPARE(rowsOf(summary->reportViews().value(u"DAT_FAC51"_s),
                    {u"CNT_FAC"_s, u"TTOT_FAC"_s, u"TPEF_FAC"_s}, {u"TTOT_FAC"_s, u"TPEF_FAC"_s}),
             Rows{u"2|0.0119|0.0119"_s});
}

void TestSalesQueries::groupSales()
{
    const int riceAndJuice = f->addGroup(u"GRUPO A"_s, {m_rice, m_juice});
    const int chicken = f->addGroup(u"GRUPO B"_s, {m_chicken});
    SalesQueryWindow *w = open(u"VentasDiariasGrupo1"_s);
    QVERIFY(w);
    QCOMPARE(w->objectName(), u"TfrmCon_VTDP2"_s);
    // The window starts on the group added first, before any choice is made.
    QCOMPARE(w->input().group, riceAndJuice);
    // Dates are given reversed; the grid figures below show the window still covers the whole
    // range.
    setDates(*w, Mar10, Mar1);
    w->filter();
    const QStringList columns = {u"TRN_FAC"_s, u"PDT_FAC"_s, u"TCTD_FAC"_s, u"TVAL_FAC"_s};
    const QStringList sums = {u"TVAL_FAC"_s};
    // By shift: the morning's rice, then the evening's dollars at 58.5 and at 60.
    const Rows riceAndJuiceRows = {u"MAÑANA|ARROZ|2|200.0000"_s, u"TARDE|ARROZ|2|177.0000"_s,
                                   u"TARDE|JUGO|4|180.0000"_s};
    QCOMPARE(rowsOf(w->gridRows(), columns, sums), riceAndJuiceRows);
    QCOMPARE(rowsOf(w->result().views.value(u"FCH_VTD2"_s),
                    {u"NOM_GPD"_s, u"TCTD_FAC"_s, u"TVAL_FAC"_s}, sums),
             Rows{u"GRUPO A|8|557.0000"_s});

    // Another group takes effect at the next "&Filtrar".
    QVERIFY(w->chooseGroup(chicken));
    QCOMPARE(rowsOf(w->gridRows(), columns, sums), riceAndJuiceRows);
    w->cmdFiltrar()->click();
    // Chicken is i1's one plus i3's three, 4 in all, worth 150 + 284.625.
    QCOMPARE(rowsOf(w->gridRows(), columns, sums), Rows{u"MAÑANA|POLLO|4|434.6250"_s});

    // With no answers queued, the check below shows that this window prints without asking the
    // product-or-day question.
    f->messages().answers = {};
    w->generateReport();
    QVERIFY(!f->messages().saw(Messages::Kind::Confirmation,
                               u"Quiere imprimir reporte Generalizado?"_s));
    const QString printed = QueryFixture::pdfText(w->lastReportPdf());
    QVERIFY2(printed.contains(u"GRUPO B"_s), qPrintable(printed));
    QVERIFY(printed.contains(u"434.62"_s));
    QueryFixture::shoot(w, u"ventas_grupo"_s);
}

void TestSalesQueries::summaryChoices_data()
{
    QTest::addColumn<int>("choice"); // 0 Todos, 1 Por Cliente, 2 Por Dia, 3 Desde - Hasta
    QTest::addColumn<int>("customer");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("second");
    QTest::addColumn<QList<int>>("invoices"); // i<n>, by shift then invoice
    QTest::addColumn<Rows>("shifts");         // shift|count|tax|total|cash|card
    QTest::addColumn<QString>("period");

    const QDate none;
    // i3 is on shift 1: tax 0.5 x 63.25 = 31.625, total 284.625, and cash 5 x 63.25 = 316.25
    // before change. i6 is in the evening: 3 x 60 = 180, paid in cash.
    const Rows xShifts = {u"1|1|31.6250|284.6250|316.2500|0.0000"_s,
                          u"E|1|0.0000|180.0000|180.0000|0.0000"_s};
    // Shift 1 holds i1, i3 and i7: tax 50 + 31.625 = 81.625, total 350 + 284.625 + 40. The evening
    // holds i2, i6 and i8: tax 0.2 x 58.5 = 11.7, card 117 + 60. Voided and in-process invoices
    // are not listed, yet the period ends on voided i9's day.
    QTest::newRow("Todos") << 0 << 0 << none << none << QList<int>{1, 3, 7, 2, 6, 8}
                           << Rows{u"1|3|81.6250|674.6250|756.2500|0.0000"_s,
                                   u"E|3|11.7000|357.0000|180.0000|177.0000"_s}
                           << u"2026-02-27|2026-03-09"_s;
    // The period spans every invoice of the customer, its voided one too.
    QTest::newRow("Por Cliente") << 1 << -1 << none << none << QList<int>{3, 6} << xShifts
                                 << u"2026-03-03|2026-03-09"_s;
    // A customer id with no invoices gives empty lists and a period row with both ends empty.
    QTest::newRow("Por Cliente without invoices")
        << 1 << 999 << none << none << QList<int>{} << Rows{} << u"|"_s;
    QTest::newRow("Por Dia") << 2 << 0 << Mar2 << none << QList<int>{1, 2, 8}
                             << Rows{u"1|1|50.0000|350.0000|400.0000|0.0000"_s,
                                     u"E|2|11.7000|177.0000|0.0000|177.0000"_s}
                             << u"2026-03-02|2026-03-02"_s;
    QTest::newRow("Desde - Hasta")
        << 3 << 0 << Mar3 << Mar5 << QList<int>{3, 6} << xShifts << u"2026-03-03|2026-03-05"_s;
    QTest::newRow("Desde - Hasta reversed")
        << 3 << 0 << Mar5 << Mar3 << QList<int>{3, 6} << xShifts << u"2026-03-03|2026-03-05"_s;
    QTest::newRow("Desde - Hasta without sales")
        << 3 << 0 << Mar4 << Mar4 << QList<int>{} << Rows{} << u"2026-03-04|2026-03-04"_s;
}

void TestSalesQueries::summaryChoices()
{
    QFETCH(int, choice);
    QFETCH(int, customer);
    QFETCH(QDate, first);
    QFETCH(QDate, second);
    QFETCH(QList<int>, invoices);
    QFETCH(Rows, shifts);
    QFETCH(QString, period);
    SalesQueryWindow *w = open(u"Resumen1"_s);
    QVERIFY(w);
    QCOMPARE(w->objectName(), u"TfrmCon_FACR2"_s);
    w->cbxFiltro()->setCurrentIndex(choice);
    w->showChosenFilter();
    // A customer of -1 stands for the customer added in init, whose id is only known once the data
    // exists.
    if (choice == 1) {
        QCOMPARE(w->numberField()->value(), 1); // reset to 1 when chosen
        w->numberField()->setValue(customer < 0 ? m_x : customer);
    }
    if (first.isValid())
        setDates(*w, first, second);
    w->cmdFiltrar()->click();

    QList<int> expected;
    for (int n : invoices)
        expected << m_inv.at(n);
    QCOMPARE(listedIds(*w), expected);
    Rows wanted;
    // "E|" becomes the evening shift's id, which is likewise only known after init.
    for (QString row : shifts)
        wanted << row.replace(u"E|"_s, QString::number(m_evening) + u'|');
    // Read for the report, for the choice of the last "&Filtrar".
    const SalesViews printed = w->reportViews();
    QCOMPARE(rowsOf(printed.value(u"DAT_FAC51"_s),
                    {u"COD_TRN"_s, u"CNT_FAC"_s, u"TIMP_FAC"_s, u"TTOT_FAC"_s, u"TPEF_FAC"_s,
                     u"TPTR_FAC"_s},
                    {u"TIMP_FAC"_s, u"TTOT_FAC"_s, u"TPEF_FAC"_s, u"TPTR_FAC"_s}),
             wanted);
    // The period row holds the first and last dates the last filter covered.
    QCOMPARE(rowsOf(printed.value(u"FCH_FAC2"_s), {u"FCH_INI"_s, u"FCH_FIN"_s}), Rows{period});
    QueryFixture::shoot(w, u"resumen"_s);
}

void TestSalesQueries::summaryReports()
{
    SalesQueryWindow *w = open(u"Resumen1"_s);
    QVERIFY(w);
    f->messages().answers = {false};
    // Without a filter run, the list report still covers six invoices: i1, i2, i3, i6, i7 and i8.
    w->generateReport();
    const QString list = QueryFixture::pdfText(w->lastReportPdf());
    QVERIFY2(list.contains(u"20260302080000"_s), qPrintable(list));
    // i1 was modified; i7 was not.
    QVERIFY(list.contains(u"MODIFICADA Valor Dif.: 25.00"_s));
    // Exactly two invoices have a modifiedBy user set, and both appear.
    QCOMPARE(list.count(u"MODIFICADA"_s), 2); // i1 and i6
    QVERIFY(list.contains(u"Total de facturas: 6"_s));

    f->messages().answers = {true};
    w->generateReport();
    const QString shifts = QueryFixture::pdfText(w->lastReportPdf());
    QVERIFY2(shifts.contains(u"TARDE"_s), qPrintable(shifts));
    // These are the two shift totals of the unfiltered summary: 674.625 printed as 674.62, and
    // 357.
    QVERIFY(shifts.contains(u"674.62"_s));
    QVERIFY(shifts.contains(u"357.00"_s));
    QVERIFY(shifts.contains(u"27/02/2026"_s));
}

void TestSalesQueries::periodTotals_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("second");
    QTest::addColumn<QStringList>("boxes"); // cash, card, invoiced, as shown

    // Cash is i1's 400 less 50 change, i3's (5 - 0.5) x 63.25 = 284.625 and i6's 180, giving
    // 814.625. Card is i2's 117 plus i8's 60. Invoiced is their sum, 991.625.
    QTest::newRow("March so far") << Mar1 << Mar10
                                  << QStringList{u"814.62"_s, u"177.00"_s, u"991.62"_s};
    QTest::newRow("reversed dates")
        << Mar10 << Mar1 << QStringList{u"814.62"_s, u"177.00"_s, u"991.62"_s};
    // Starting in February adds i7's 40 to both cash and invoiced, and the larger total is shown
    // with a thousands separator.
    QTest::newRow("with February")
        << QDate(2026, 2, 1) << Mar10 << QStringList{u"854.62"_s, u"177.00"_s, u"1,031.62"_s};
    // i3 in euros; the voided i4 and the in-process i10 of that day are left out.
    QTest::newRow("one day in euros")
        << Mar3 << Mar3 << QStringList{u"284.62"_s, u"0.00"_s, u"284.62"_s};
    // With no invoiced sales, the boxes stay empty rather than showing zeros.
    QTest::newRow("only in process") << Mar4 << Mar4 << QStringList{u""_s, u""_s, u""_s};
    QTest::newRow("only voided") << Mar9 << Mar9 << QStringList{u""_s, u""_s, u""_s};
}

void TestSalesQueries::periodTotals()
{
    QFETCH(QDate, first);
    QFETCH(QDate, second);
    QFETCH(QStringList, boxes);
    // The program is started directly because this menu entry opens the password dialog first, not
    // the query window.
    f->startAs(1);
    // The auditor, a group 2 user, is added after startup; the dialog still accepts it.
    f->folder().addUser(u"AUDITOR"_s, u"Clave.Auditor1"_s, 2);
    f->main().entry(u"VentasporPeriodo1"_s)->trigger();
    // Letting pending events run is needed before the dialog can be found.
    QueryFixture::settle();
    auto *dialog = f->main().findChild<AuditorPasswordDialog *>();
    QVERIFY(dialog);
    dialog->txtUsuario()->setText(u"AUDITOR"_s);
    dialog->txtContrasena()->setText(u"Clave.Auditor1"_s);
    dialog->acceptPassword();
    // Accepting opens the query window through queued events, so they are run again before
    // searching for it.
    QueryFixture::settle();
    auto *w = f->main().findChild<SalesQueryWindow *>();
    QVERIFY(w);
    QCOMPARE(w->objectName(), u"TfrmCon_VPP2"_s);
    setDates(*w, first, second);
    w->cmdFiltrar()->click();
    QCOMPARE((QStringList{w->box(u"txtBalEfectivo"_s)->text(), w->box(u"txtBalTarjeta"_s)->text(),
                          w->box(u"txtTotFacturado"_s)->text()}),
             boxes);
    QueryFixture::shoot(w, u"ventas_periodo"_s);

    w->generateReport();
    const QString printed = QueryFixture::pdfText(w->lastReportPdf());
    QVERIFY2(printed.contains(u"Ventas por Periodo"_s), qPrintable(printed));
    // Empty figures are skipped, because an empty text is contained in any text and would check
    // nothing.
    for (const QString &figure : boxes) {
        if (!figure.isEmpty())
            QVERIFY2(printed.contains(figure), qPrintable(figure));
    }
}

void TestSalesQueries::customerOrders_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<Rows>("orders"); // state|invoice|cashier|courier|sub-customer
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("error");

    // On i3's day this customer has i3, with its courier and sub-customer, and i10, in process; i4
    // on that day belongs to another customer.
    QTest::newRow("invoiced and in process")
        << u"(809)555-0101"_s << Mar3
        << Rows{u"Facturada y Despachada|3||PEDRO|XIOMARA CASA"_s,
                u"En Proceso|10|||CLIENTE GENERAL"_s}
        << u"XIOMARA"_s << QString();
    QTest::newRow("modified by the cashier")
        << u"(809)555-0101"_s << Mar5
        << Rows{u"Facturada y Despachada|6|CAJERA NOMBRE||CLIENTE GENERAL"_s} << u"XIOMARA"_s
        << QString();
    // The voided i9 is listed under the in-process label.
    QTest::newRow("voided, as not invoiced")
        << u"(809)555-0101"_s << Mar9 << Rows{u"En Proceso|9|||CLIENTE GENERAL"_s} << u"XIOMARA"_s
        << QString();
    QTest::newRow("a day without orders")
        << u"(809)555-0101"_s << Mar4 << Rows{} << u"XIOMARA"_s << QString();
    QTest::newRow("unknown telephone")
        << u"(809)555-9999"_s << Mar3 << Rows{} << QString() << u"No se encontro al Cliente"_s;
}

void TestSalesQueries::customerOrders()
{
    QFETCH(QString, phone);
    QFETCH(QDate, day);
    QFETCH(Rows, orders);
    QFETCH(QString, customer);
    QFETCH(QString, error);
    // This test logs in with group 4, the same group as the cashier user.
    f->startAs(4);
    auto *w = f->open<SalesQueryWindow>(u"EstadodeOrdenes1"_s);
    QVERIFY(w);
    QCOMPARE(w->objectName(), u"TfrmCon_ODC"_s);
    // This window has no report button for the user.
    QVERIFY(!w->cmdGenerarReporte()->isVisibleTo(w));
    // A customer found first, so an unknown telephone must empty the window.
    w->txtTelefono()->setText(u"(809)555-0101"_s);
    w->dtpBuscar1()->setDate(Mar3);
    w->filter();
    // The known telephone on i3's day finds the customer's two orders, i3 and i10.
    QCOMPARE(w->model()->rowCount(), 2);

    w->txtTelefono()->setText(phone);
    w->dtpBuscar1()->setDate(day);
    // Messages are cleared so only those from this filter are checked.
    f->messages().clear();
    w->cmdFiltrar()->click();
    Rows shown;
    for (int row = 0; row < w->model()->rowCount(); ++row) {
        const QSqlRecord r = w->model()->record(row);
        // Each listed id is mapped back to its label, so the expected rows can name invoices by
        // number.
        const int n = int(m_inv.indexOf(r.value(u"ID_FAC"_s).toInt()));
        shown << QStringList{r.value(u"EST_ODC"_s).toString(), QString::number(n),
                             r.value(u"CAJ_FAC"_s).toString(), r.value(u"NOM_DVY"_s).toString(),
                             r.value(u"SUB_CLT"_s).toString()}
                     .join(u'|');
    }
    QCOMPARE(shown, orders);
    // The customer box is emptied when no customer has the telephone.
    QCOMPARE(w->box(u"txtCliente"_s)->text(), customer);
    if (error.isEmpty())
        QVERIFY(f->messages().shown.isEmpty());
    else
        QVERIFY(f->messages().saw(Messages::Kind::Error, error));
    QueryFixture::shoot(w, u"estado_ordenes"_s);
}

QTEST_MAIN(TestSalesQueries)
#include "tst_sales_queries.moc"
