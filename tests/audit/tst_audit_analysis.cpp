/*
 * Checks the sales analysis and the delivery-time classes against invoices added through the
 * fixture. Each test gets a fresh AuditFixture from init and drops it in cleanup, so no data
 * carries over between tests. Invoices go in through addOrders or straight through the fixture.
 * Results come either from SalesAnalysis::compute and DeliveryClasses::summary, or from the
 * windows opened by menu entry after startAs, and are compared as joined strings. classRows turns
 * a classes summary into "class|count|total" lines so a whole summary compares as one list.
 */
#include "AuditFixture.h"

#include "analysis/DeliveryClassDetail.h"
#include "analysis/DeliveryClassWindow.h"
#include "analysis/DeliveryClasses.h"
#include "analysis/SalesAnalysis.h"
#include "analysis/SalesAnalysisWindow.h"
#include "common/RowListModel.h"
#include "frame/Db.h"
#include "frame/widgets/PagedQueryModel.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// One invoice for addOrders. In the expected figures kind 1 counts as local and kind 2 as
// delivery, and an invoice in state "AN" is left out of every figure. State and date default to
// "FC" and 1 March 2015, the first day of every tested period.
struct Order
{
    int kind;
    double total;
    int minutes = 0;
    QString state = QStringLiteral("FC");
    QDate date = QDate(2015, 3, 1);
};

// Totals go through Money, so they read with four decimals, e.g. "2|2|50.0000" for class 2 with
// two orders worth 50.
QStringList classRows(const QList<QVariantMap> &summary)
{
    QStringList out;
    for (const QVariantMap &r : summary)
        out << u"%1|%2|%3"_s.arg(r.value(u"COD_MDA"_s).toString(), r.value(u"CNT_FAC"_s).toString(),
                                 Money::fromVariant(r.value(u"TTOT_FAC"_s)).toPlainString());
    return out;
}

} // namespace

class AuditAnalysisTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { f.reset(); }
    void salesFigures_data();
    void salesFigures();
    void analysisWindowShowsAndPrintsItsChart();
    void classesCountBoundsInclusively();
    void classDetailListsTheClassAndThoseAfterIt();
    void twoSupervisorsClassifyAtOnce();

private:
    void addOrders(const QList<Order> &orders);
    void setClasses(const QList<QVariantList> &classes);
    std::unique_ptr<AuditFixture> f;
};

void AuditAnalysisTest::init()
{
    f = std::make_unique<AuditFixture>();
}

void AuditAnalysisTest::addOrders(const QList<Order> &orders)
{
    // Only date, state, kind, total and minutes are set; every other invoice field keeps the
    // fixture's default.
    for (const Order &o : orders)
        f->addInvoice({.date = o.date,
                       .state = o.state,
                       .kind = o.kind,
                       .total = o.total,
                       .minutes = o.minutes});
}

void AuditAnalysisTest::setClasses(const QList<QVariantList> &classes)
{
    // Clearing DAT_MDA first leaves exactly the listed classes. Each list binds ID, description,
    // start, end and final flag, in that order.
    run(f->db(), u"DELETE FROM DAT_MDA"_s);
    for (const QVariantList &c : classes)
        run(f->db(),
            u"INSERT INTO DAT_MDA (ID_MDA, DSC_MDA, INI_MDA, FIN_MDA, FNL_MDA)"
            " VALUES (?, ?, ?, ?, ?)"_s,
            c);
}

// The expected minutes average only the delivery orders: in the first row three local orders with
// 0 minutes and one delivery of 10 give 10, not 2.5.
void AuditAnalysisTest::salesFigures_data()
{
    // In the month row the voided order drops out, leaving 372 over three orders and 31 days: 12
    // per day and 124 per order. Local is 1 of 3 orders (33.33) and 310 of 372 (83.33); delivery
    // is 66.67 and 16.67. The minutes are (10 + 15) / 2 = 12.5, which rounds to 12.
    QTest::addColumn<QList<Order>>("orders");
    QTest::addColumn<QDate>("last"); // the period starts on 1 March
    // all: count|total|per day|per order; local and delivery: the same and
    // count share|total share; then the average minutes.
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("delivery");
    QTest::addColumn<qint64>("minutes");
    // Four orders of 100 on one day give 400 per day and 100 per order; local is 3 of 4 orders and
    // 300 of 400, so both of its shares are 75.
    QTest::newRow("three local, one delivery")
        << QList<Order>{{1, 100}, {1, 100}, {1, 100}, {2, 100, 10}} << QDate(2015, 3, 1)
        << u"4|400.0000|400.0000|100.0000"_s << u"3|300.0000|300.0000|100.0000|75|75"_s
        << u"1|100.0000|100.0000|100.0000|25|25"_s << qint64(10);
    // A month divides by 31 days; 12.5 minutes round to 12, 15.5 to 16.
    QTest::newRow("a month, halves to even")
        << QList<Order>{{1, 310}, {2, 62, 10}, {2, 0, 15}, {2, 0, 0, u"AN"_s}} << QDate(2015, 3, 31)
        << u"3|372.0000|12.0000|124.0000"_s << u"1|310.0000|10.0000|310.0000|33.33|83.33"_s
        << u"2|62.0000|2.0000|31.0000|66.67|16.67"_s << qint64(12);
    // With only delivery orders, local shows a zero count with zero shares, and (10 + 21) / 2 =
    // 15.5 rounds to 16.
    QTest::newRow("average 15.5 minutes")
        << QList<Order>{{2, 10, 10}, {2, 10, 21}} << QDate(2015, 3, 1)
        << u"2|20.0000|20.0000|10.0000"_s << u"0|0.0000|0.0000|0.0000|0|0"_s
        << u"2|20.0000|20.0000|10.0000|100|100"_s << qint64(16);
    // Invoices whose total is 0: their shares of the total are 0, not a division by zero.
    QTest::newRow("zero total") << QList<Order>{{1, 0}, {2, 0, 30}} << QDate(2015, 3, 1)
                                << u"2|0.0000|0.0000|0.0000"_s << u"1|0.0000|0.0000|0.0000|50|0"_s
                                << u"1|0.0000|0.0000|0.0000|50|0"_s << qint64(30);
    // A voided invoice alone leaves every count, total, average and share at zero rather than
    // dividing by zero.
    QTest::newRow("no valid invoice")
        << QList<Order>{{1, 50, 0, u"AN"_s}} << QDate(2015, 3, 1) << u"0|0.0000|0.0000|0.0000"_s
        << u"0|0.0000|0.0000|0.0000|0|0"_s << u"0|0.0000|0.0000|0.0000|0|0"_s << qint64(0);
}

void AuditAnalysisTest::salesFigures()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QList<Order>, orders);
    QFETCH(QDate, last);
    QFETCH(QString, all);
    QFETCH(QString, local);
    QFETCH(QString, delivery);
    QFETCH(qint64, minutes);
    addOrders(orders);
    const SalesAnalysisResult r =
        SalesAnalysis::compute(f->db(), Period::between(QDate(2015, 3, 1), last));
    // Shares are appended only for local and delivery; the figures for all have no shares to
    // compare.
    const auto text = [](const SalesFigures &s, bool shares) {
        QString out = u"%1|%2|%3|%4"_s.arg(s.count).arg(
            s.total.toPlainString(), s.perDay.toPlainString(), s.perOrder.toPlainString());
        if (shares)
            out += u"|%1|%2"_s.arg(s.countShare).arg(s.totalShare);
        return out;
    };
    QCOMPARE(text(r.all, false), all);
    QCOMPARE(text(r.local, true), local);
    QCOMPARE(text(r.delivery, true), delivery);
    QCOMPARE(r.averageMinutes, minutes);
}

// Opens the window as group 2 for 1 March only. The grid shows the local share and the total with
// two decimals, where compute gives 75 and 400.0000 for the same orders.
void AuditAnalysisTest::analysisWindowShowsAndPrintsItsChart()
{
    REQUIRE_FIXTURE(*f);
    addOrders({{1, 100}, {1, 100}, {1, 100}, {2, 100, 10}});
    f->startAs(2);
    auto *w = f->open<SalesAnalysisWindow>(u"Analisis1"_s);
    w->dtpFechaIni()->setDate(QDate(2015, 3, 1));
    w->dtpFechaFin()->setDate(QDate(2015, 3, 1));
    w->filter();
    QCOMPARE(w->model()->rowCount(), 1);
    const QModelIndex share = w->model()->index(0, w->model()->columnOf(u"PTCNT_FACL"_s));
    QCOMPARE(share.data().toString(), u"75.00"_s);
    const QModelIndex total = w->model()->index(0, w->model()->columnOf(u"TTOT_FAC"_s));
    QCOMPARE(total.data().toString(), u"400.00"_s);
    // The chart shows the same shares.
    auto *series = qobject_cast<QBarSeries *>(w->chartView()->chart()->series().first());
    QVERIFY(series);
    QCOMPARE(series->barSets().first()->at(0), 75.0);
    QCOMPARE(series->barSets().first()->at(1), 25.0);
    // Clicking Generar writes the report PDF whose text is searched next.
    w->cmdGenerar()->click();
    const QString text = AuditFixture::pdfText(w->lastReportPdf());
    QVERIFY2(text.contains(u"Analisis de Ventas"_s) && text.contains(u"75.00"_s) &&
                 text.contains(u"400.00"_s),
             qPrintable(text));
    // The chart is in the document as a picture.
    QProcess images;
    // Needs the pdfimages tool on the path, with the wait capped at 30 seconds. Its -list output
    // has two heading lines, so three lines mean exactly one image.
    images.start(u"pdfimages"_s, {u"-list"_s, w->lastReportPdf()});
    QVERIFY(images.waitForFinished(30000));
    const QStringList listed =
        QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(listed.size(), 3); // two heading lines and one picture
    // When QUENDRA_AUDIT_SHOTS names a directory, the report is kept there as rptFACAN.pdf;
    // otherwise nothing is copied.
    if (const QString shots = qEnvironmentVariable("QUENDRA_AUDIT_SHOTS"); !shots.isEmpty())
        QFile::copy(w->lastReportPdf(), shots + u"/rptFACAN.pdf"_s);
}

// Classes 0-15 and 15-30 both take an order of 15 minutes; 60 and up takes
// 240; an order dispatched past midnight counts on its working date.
void AuditAnalysisTest::classesCountBoundsInclusively()
{
    REQUIRE_FIXTURE(*f);
    setClasses({{1, u"RAPIDA"_s, 0, 15, 0},
                {2, u"NORMAL"_s, 15, 30, 0},
                {3, u"LENTA"_s, 31, 59, 0},
                {4, u"TARDE"_s, 60, 0, 1}});
    const QDate day(2015, 3, 1);
    f->addInvoice({.date = day, .kind = 2, .total = 10, .minutes = 15});
    f->addInvoice({.date = day, .kind = 2, .total = 20, .minutes = 240});
    // 23:50 to 00:20: 30 minutes, booked on its working date.
    run(f->db(),
        u"UPDATE DAT_FAC SET HRA_FAC = '23:50:00', HRA2_FAC = '00:20:00' WHERE ID_FAC = ?"_s,
        {f->addInvoice({.date = day, .kind = 2, .total = 40, .minutes = 30})});
    // A courier of 0 does not keep this order out: it is counted in class 4.
    f->addInvoice({.date = day, .kind = 2, .total = 80, .minutes = 60, .courier = 0});
    f->addInvoice({.date = day, .state = u"AN"_s, .kind = 2, .total = 1, .minutes = 5});
    f->addInvoice({.date = day, .kind = 1, .total = 2, .minutes = 5});
    f->addInvoice({.date = day.addDays(1), .kind = 2, .total = 4, .minutes = 5});
    // Class 1 gets the 15-minute order (10). Class 2 gets it too, plus the 30-minute midnight
    // order: 10 + 40 = 50. Class 3 (31-59) gets none. Class 4 gets the 240- and 60-minute orders:
    // 20 + 80 = 100. The voided, local and next-day invoices are left out.
    QCOMPARE(classRows(DeliveryClasses::summary(f->db(), Period::day(day))),
             (QStringList{u"1|1|10.0000"_s, u"2|2|50.0000"_s, u"3|0|0.0000"_s, u"4|2|100.0000"_s}));
    // A day with no invoices still lists every class, with zero counts and totals.
    QCOMPARE(classRows(DeliveryClasses::summary(f->db(), Period::day(day.addDays(2)))),
             (QStringList{u"1|0|0.0000"_s, u"2|0|0.0000"_s, u"3|0|0.0000"_s, u"4|0|0.0000"_s}));
    // Nothing is written while classifying.
    QCOMPARE(f->value(u"SELECT COUNT(*) FROM MDA_DTA"_s).toInt(), 0);
}

void AuditAnalysisTest::classDetailListsTheClassAndThoseAfterIt()
{
    REQUIRE_FIXTURE(*f);
    const QDate day(2015, 3, 1);
    // The customer and sub-customer are tied only to the slow order, so the detail's first row
    // shows their phone and extension.
    const int customer = f->addCustomer(u"ZOE"_s, 1, {}, u"(809)222-3333"_s);
    const int sub = f->addSubCustomer(customer, u"ZOE TRABAJO"_s, u"0042"_s);
    const int fast = f->addInvoice({.date = day, .kind = 2, .total = 10, .minutes = 5});
    const int slow = f->addInvoice({.date = day,
                                    .kind = 2,
                                    .customer = customer,
                                    .subCustomer = sub,
                                    .total = 30,
                                    .minutes = 25,
                                    .customerName = u"ZOE"_s});
    const int slower = f->addInvoice(
        {.date = day, .kind = 2, .total = 70, .minutes = 90, .customerName = u"ALBA"_s});
    f->startAs(5); // "&Moda" has no group limit
    auto *w = f->open<DeliveryClassWindow>(u"Moda1"_s);
    QVERIFY(w);
    w->dtpFechaIni()->setDate(day);
    w->filter();
    // The fixture's own five classes apply here: 5 minutes lands in class 1, 25 in class 2 and 90
    // in class 5.
    QCOMPARE(classRows(w->model()->rows()),
             (QStringList{u"1|1|10.0000"_s, u"2|1|30.0000"_s, u"3|0|0.0000"_s, u"4|0|0.0000"_s,
                          u"5|1|70.0000"_s}));
    auto *series = qobject_cast<QBarSeries *>(w->chartView()->chart()->series().first());
    // The bars hold order counts, one per class, so the fifth bar is the single 90-minute order.
    QCOMPARE(series->barSets().first()->count(), 5);
    QCOMPARE(series->barSets().first()->at(4), 1.0);
    // Row 1 is class 2. The detail lists its order and those of every later class, here slow then
    // slower, but not fast.
    w->grid()->selectRow(1);
    w->verDetalle()->trigger();
    AuditFixture::settle();
    DeliveryClassDetail *detail = w->detailWindow();
    QVERIFY(detail);
    // While the detail window lives, the class window is disabled; closing the detail enables it
    // again.
    QVERIFY(!w->isEnabled());
    QCOMPARE(detail->windowTitle(), u"Consulta - Moda - Detalles"_s);
    QList<int> ids;
    for (int row = 0; row < detail->model()->rowCount(); ++row)
        ids << detail->model()->record(row).value(u"ID_FAC"_s).toInt();
    QCOMPARE(ids, (QList<int>{slow, slower}));
    const QSqlRecord first = detail->model()->record(0);
    QCOMPARE(first.value(u"TEL_CLT"_s).toString(), u"(809)222-3333"_s);
    QCOMPARE(first.value(u"EXT_SCLT"_s).toString(), u"0042"_s);
    Q_UNUSED(fast);
    detail->generateReport();
    const QString text = AuditFixture::pdfText(detail->lastReportPdf());
    QVERIFY2(text.contains(u"ZOE"_s) && text.contains(u"ALBA"_s), qPrintable(text));
    detail->close();
    AuditFixture::settle();
    QVERIFY(w->isEnabled());
    w->cmdGenerar()->click();
    QVERIFY(AuditFixture::pdfText(w->lastReportPdf()).contains(u"MAS DE 60 MIN"_s));
}

// Two connections classify different periods at once: each gets its own result.
void AuditAnalysisTest::twoSupervisorsClassifyAtOnce()
{
    REQUIRE_FIXTURE(*f);
    const QDate first(2015, 3, 1), second(2015, 3, 2);
    f->addInvoice({.date = first, .kind = 2, .total = 10, .minutes = 5});
    f->addInvoice({.date = second, .kind = 2, .total = 20, .minutes = 20});
    f->addInvoice({.date = second, .kind = 2, .total = 40, .minutes = 20});
    // The program's own connection is the second station beside the test's.
    const QSqlDatabase other = f->startAs(5).database();
    QVERIFY(other.connectionName() != f->db().connectionName());
    // The second station reads inside a transaction of its own while the first classifies.
    Transaction otherRun(other, Transaction::Intent::ReadOnly);
    const QStringList mine = classRows(DeliveryClasses::summary(f->db(), Period::day(first)));
    const QStringList theirs = classRows(DeliveryClasses::summary(other, Period::day(second)));
    otherRun.commit();
    // The first day has only the 5-minute order, in class 1. The second has two 20-minute orders,
    // 20 + 40 = 60 in class 2. Neither result includes the other day.
    QCOMPARE(mine, (QStringList{u"1|1|10.0000"_s, u"2|0|0.0000"_s, u"3|0|0.0000"_s, u"4|0|0.0000"_s,
                                u"5|0|0.0000"_s}));
    QCOMPARE(theirs, (QStringList{u"1|0|0.0000"_s, u"2|2|60.0000"_s, u"3|0|0.0000"_s,
                                  u"4|0|0.0000"_s, u"5|0|0.0000"_s}));
}

QTEST_MAIN(AuditAnalysisTest)
#include "tst_audit_analysis.moc"
