/*
 * Drives FilterQueryWindow screens over seeded invoice, delivery, receipt, cancellation,
 * cash-count and complaint data, checking grid rows, the shown period, per-group summaries and
 * generated PDF reports. Each test gets a fresh AuditFixture from init, which cleanup drops. Most
 * tests seed a shared invoice history through seedHistory, call startAs, open a window by its form
 * name, pick a filter through choose, and compare what the column, ids and summaryRows helpers
 * read back. Expected ids are built from the ids the fixture returns rather than from fixed
 * numbers, so data rows name invoices by seed position and keys by short tokens that the test
 * resolves.
 */
#include "AuditFixture.h"

#include "frame/Db.h"
#include "queries/FilterQueryWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Reads the named field from each of the window's rowCount rows through its model's records, in
// grid order.
QVariantList column(const FilterQueryWindow &w, const QString &name)
{
    QVariantList out;
    for (int row = 0; row < w.rowCount(); ++row)
        out << w.model()->record(row).value(name);
    return out;
}

// Same column as ints; a null or non-numeric value becomes 0.
QList<int> ids(const FilterQueryWindow &w, const QString &name)
{
    QList<int> out;
    for (const QVariant &v : column(w, name))
        out << v.toInt();
    return out;
}

// The summary's rows, as its reports print them, as "key:count:total" texts.
QStringList summaryRows(const FilterQueryWindow &w, const QString &key, const QString &total)
{
    QStringList out;
    for (const QVariantMap &r : w.summaryRows()) {
        out << u"%1:%2:%3"_s.arg(r.value(key).toString(), r.value(u"CNT_FAC"_s).toString(),
                                 Money::fromVariant(r.value(total)).toPlainString());
    }
    return out;
}

// Selects the filter choice and lets the window show that choice's inputs, then fills them. A zero
// number or an invalid date leaves that input as it was, so callers pass 0 or {} for inputs the
// choice doesn't use. filter() runs last, after every input is set.
void choose(FilterQueryWindow &w, int choice, int number, const QDate &d1, const QDate &d2)
{
    w.cbxFiltro()->setCurrentIndex(choice);
    w.showChosenFilter();
    if (number)
        w.speBuscar1()->setValue(number);
    if (d1.isValid())
        w.dtpBuscar1()->setDate(d1);
    if (d2.isValid())
        w.dtpBuscar2()->setDate(d2);
    w.filter();
}

} // namespace

class AuditQueriesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Dropping the fixture here means each test starts from the fresh one init makes.
    void cleanup() { f.reset(); }
    void historyChoices_data();
    void historyChoices();
    void historySummaryByOrganize_data();
    void historySummaryByOrganize();
    void historyReports();
    void emptyChoicePrintsThatItIsEmpty();
    void removedProductsOnlyUnderTheirInvoice();
    void deliveryValuedBySectorDistance();
    void receiptInvoicesNameCustomerOrCompany_data();
    void receiptInvoicesNameCustomerOrCompany();
    void cancelledAccountsByUser();
    void cashCountBalances();
    void voidedInvoicesAndComplaints();

private:
    void seedHistory();
    std::unique_ptr<AuditFixture> f;
    // Ids the fixture returned while seeding; the hashes in the tests translate short tokens into
    // these.
    int m_evening = 0;
    int m_sectorNear = 0, m_sectorFar = 0, m_sectorOther = 0;
    int m_a = 0, m_b = 0, m_c = 0, m_d = 0;
    int m_a2 = 0;
    // Invoice ids in the order seedHistory adds them, so position 2 is the voided i3 and position
    // 5 the voided i6.
    QList<int> m_inv;
};

void AuditQueriesTest::init()
{
    f = std::make_unique<AuditFixture>();
}

// Valid invoices i1, i2, i4, i5; i3 and i6 are voided. Customers A and C in
// sectors of distance 1 and 3, B of distance 2; D has only a voided invoice.
void AuditQueriesTest::seedHistory()
{
    // Shift 1 is used below without being added here, so it comes with the fixture; only the
    // evening shift gets a new id.
    m_evening = f->addShift(u"TARDE"_s);
    m_sectorNear = f->addSector(u"CERCA"_s, 1);
    m_sectorFar = f->addSector(u"LEJOS"_s, 2);
    m_sectorOther = f->addSector(u"OTRO"_s, 3);
    m_a = f->addCustomer(u"ANA"_s, m_sectorNear, u"001-0000001-1"_s);
    m_b = f->addCustomer(u"BETO"_s, m_sectorFar, u"002-0000002-2"_s);
    m_c = f->addCustomer(u"CARLA"_s, m_sectorOther);
    m_d = f->addCustomer(u"DANIEL"_s, m_sectorNear);
    const int a1 = f->addSubCustomer(m_a, u"ANA OFICINA"_s);
    m_a2 = f->addSubCustomer(m_a, u"ANA CASA"_s);
    const auto add = [this](const QDate &d, int customer, int sub, int shift, double total,
                            const QString &state = u"FC"_s) {
        // Tax is a tenth of the total and the whole total is paid in cash, e.g. a total of 300
        // gives a tax of 30.
        m_inv << f->addInvoice({.date = d,
                                .state = state,
                                .customer = customer,
                                .subCustomer = sub,
                                .shift = shift,
                                .total = total,
                                .tax = total / 10,
                                .cash = total});
    };
    // Cleared first so positions 0 to 5 are always i1 to i6.
    m_inv.clear();
    add(QDate(2015, 3, 1), m_a, a1, m_evening, 100);
    // B, C and D use sub-customer 1, the general one they are summed under by sub-customer.
    add(QDate(2015, 3, 2), m_b, 1, 1, 200);
    add(QDate(2015, 3, 2), m_a, a1, 1, 50, u"AN"_s);
    add(QDate(2015, 3, 10), m_a, m_a2, 1, 300);
    add(QDate(2015, 2, 20), m_c, 1, m_evening, 75);
    add(QDate(2015, 3, 12), m_d, 1, 1, 10, u"AN"_s);
}

void AuditQueriesTest::historyChoices_data()
{
    // choice: 0 Todos, 1 Cliente, 2 Sub-Cliente, 3 Sector, 4 Dia, 5 Desde - Hasta
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("number"); // which id the number names
    QTest::addColumn<QDate>("d1");
    QTest::addColumn<QDate>("d2");
    QTest::addColumn<QList<int>>("invoices"); // positions in the seeded list, in grid order
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("summary"); // per shift: "shift:count:total"
    const QDate none;
    const QDate feb20(2015, 2, 20), mar1(2015, 3, 1), mar2(2015, 3, 2), mar10(2015, 3, 10),
        mar12(2015, 3, 12);
    // Grid order is shift, then id: shift 1 holds i2 and i4, the evening i1 and i5.
    QTest::newRow("Todos") << 0 << QString() << none << none << QList<int>{1, 3, 0, 4} << feb20
                           << mar12 << QStringList{u"1:2:500.0000"_s, u"E:2:175.0000"_s};
    // Customer A has i4 on shift 1 and i1 in the evening; its voided i3 is dropped.
    QTest::newRow("Por Cliente") << 1 << u"A"_s << none << none << QList<int>{3, 0} << mar1 << mar10
                                 << QStringList{u"1:1:300.0000"_s, u"E:1:100.0000"_s};
    // No valid invoice: empty list and summary, the period spans its voided one.
    QTest::newRow("Por Cliente without valid invoices")
        << 1 << u"D"_s << none << none << QList<int>{} << mar12 << mar12 << QStringList{};
    // No invoice at all: the period stays the one shown before.
    QTest::newRow("Por Cliente unknown")
        << 1 << u"999"_s << none << none << QList<int>{} << feb20 << mar12 << QStringList{};
    QTest::newRow("Por Sub-Cliente") << 2 << u"A2"_s << none << none << QList<int>{3} << mar10
                                     << mar10 << QStringList{u"1:1:300.0000"_s};
    // Sector NEAR holds A and D. D adds no row, but its voided i6 stretches the period to Mar 12.
    QTest::newRow("Por Sector") << 3 << u"NEAR"_s << none << none << QList<int>{3, 0} << mar1
                                << mar12 << QStringList{u"1:1:300.0000"_s, u"E:1:100.0000"_s};
    QTest::newRow("Por Dia") << 4 << QString() << mar2 << none << QList<int>{1} << mar2 << mar2
                             << QStringList{u"1:1:200.0000"_s};
    QTest::newRow("Desde - Hasta") << 5 << QString() << mar1 << mar10 << QList<int>{1, 3, 0} << mar1
                                   << mar10 << QStringList{u"1:2:500.0000"_s, u"E:1:100.0000"_s};
    // Giving the end date first must yield the same rows and the same ordered period.
    QTest::newRow("Desde - Hasta reversed")
        << 5 << QString() << mar10 << mar1 << QList<int>{1, 3, 0} << mar1 << mar10
        << QStringList{u"1:2:500.0000"_s, u"E:1:100.0000"_s};
    // The range falls before every seeded invoice, yet the period still becomes the range entered.
    QTest::newRow("Desde - Hasta empty")
        << 5 << QString() << QDate(2014, 1, 1) << QDate(2014, 1, 31) << QList<int>{}
        << QDate(2014, 1, 1) << QDate(2014, 1, 31) << QStringList{};
}

void AuditQueriesTest::historyChoices()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, choice);
    QFETCH(QString, number);
    QFETCH(QDate, d1);
    QFETCH(QDate, d2);
    QFETCH(QList<int>, invoices);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, summary);
    seedHistory();
    f->startAs(2);
    auto *w = f->open<FilterQueryWindow>(u"HistoricodeFacturas1"_s);
    QVERIFY(w);
    // These tokens name ids known only after seeding. An empty token gives 0, so choose leaves the
    // number alone; 999 is an id no row has.
    const QHash<QString, int> numbers = {
        {u"A"_s, m_a}, {u"D"_s, m_d}, {u"999"_s, 999}, {u"A2"_s, m_a2}, {u"NEAR"_s, m_sectorNear}};
    choose(*w, choice, numbers.value(number), d1, d2);
    QList<int> expected;
    for (int position : invoices)
        expected << m_inv.at(position);
    QCOMPARE(ids(*w, u"ID_FAC"_s), expected);
    QCOMPARE(w->period(), (Period{first, last}));
    QStringList wanted;
    // Taken by value because replace edits the string in place; E stands for the evening shift's
    // id.
    for (QString row : summary)
        wanted << row.replace(u"E:"_s, QString::number(m_evening) + u':');
    QCOMPARE(summaryRows(*w, u"COD_DOC"_s, u"TTOT_FAC"_s), wanted);
}

void AuditQueriesTest::historySummaryByOrganize_data()
{
    QTest::addColumn<int>("organize");
    QTest::addColumn<QStringList>("summary"); // key names resolved in the test
    QTest::newRow("Por Turno") << 0 << QStringList{u"1:2:500"_s, u"E:2:175"_s};
    // Per customer only valid invoices count: A has 100 + 300, and its voided 50 is left out.
    QTest::newRow("Por Cliente") << 1 << QStringList{u"A:2:400"_s, u"B:1:200"_s, u"C:1:75"_s};
    // Sub-customer 1 gathers B's 200 and C's 75, giving 275 over two invoices.
    QTest::newRow("Por Sub-Cliente")
        << 2 << QStringList{u"1:2:275"_s, u"A1:1:100"_s, u"A2:1:300"_s};
    QTest::newRow("Por Sector") << 3
                                << QStringList{u"NEAR:2:400"_s, u"FAR:1:200"_s, u"OTHER:1:75"_s};
}

void AuditQueriesTest::historySummaryByOrganize()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, organize);
    QFETCH(QStringList, summary);
    seedHistory();
    f->startAs(1);
    auto *w = f->open<FilterQueryWindow>(u"HistoricodeFacturas1"_s);
    w->cbxOrganizar()->setCurrentIndex(organize);
    w->filter();
    // Relies on a1 having the id just before m_a2, since seedHistory adds the two one after the
    // other.
    const int a1 = m_a2 - 1;
    const QHash<QString, int> keys = {{u"E"_s, m_evening},
                                      {u"A"_s, m_a},
                                      {u"B"_s, m_b},
                                      {u"C"_s, m_c},
                                      {u"A1"_s, a1},
                                      {u"A2"_s, m_a2},
                                      {u"NEAR"_s, m_sectorNear},
                                      {u"FAR"_s, m_sectorFar},
                                      {u"OTHER"_s, m_sectorOther}};
    QStringList wanted;
    for (const QString &row : summary) {
        const QStringList parts = row.split(u':');
        // Tokens missing from the hash, such as the general sub-customer 1, stay literal.
        const QString key =
            keys.contains(parts[0]) ? QString::number(keys.value(parts[0])) : parts[0];
        // Rows are written without the four decimals that toPlainString prints, e.g. A:2:400
        // becomes A's id followed by :2:400.0000.
        wanted << key + u':' + parts[1] + u':' + parts[2] + u".0000"_s;
    }
    // B and C ordered under the general sub-customer 1.
    QStringList got = summaryRows(*w, u"COD_DOC"_s, u"TTOT_FAC"_s);
    QCOMPARE(got, wanted);
}

void AuditQueriesTest::historyReports()
{
    REQUIRE_FIXTURE(*f);
    seedHistory();
    f->startAs(1);
    auto *w = f->open<FilterQueryWindow>(u"HistoricodeFacturas1"_s);
    // Yes: the summary of the chosen organization.
    f->messages().answers = {true};
    w->generateReport();
    QVERIFY(f->messages().saw(Messages::Kind::Confirmation,
                              u"Quiere imprimir reporte Generalizado?"_s));
    QVERIFY2(w->lastReportPdf().contains(u"rptFACH21"_s), qPrintable(w->lastReportPdf()));
    QString text = AuditFixture::pdfText(w->lastReportPdf());
    QVERIFY2(text.contains(u"Historico de Facturas - Resumen (Por Turno)"_s), qPrintable(text));
    QVERIFY(text.contains(u"500.00"_s));
    // The printed period spans every seeded date, the voided i6 included.
    QVERIFY(text.contains(u"20/02/2015"_s) && text.contains(u"12/03/2015"_s));
    // No: the detail, listed by customer.
    w->cbxOrganizar()->setCurrentIndex(1);
    f->messages().answers = {false};
    w->generateReport();
    QVERIFY2(w->lastReportPdf().contains(u"rptFACH2"_s) &&
                 !w->lastReportPdf().contains(u"rptFACH21"_s),
             qPrintable(w->lastReportPdf()));
    text = AuditFixture::pdfText(w->lastReportPdf());
    QVERIFY2(text.contains(u"Historico de Facturas (Por Cliente)"_s), qPrintable(text));
    // Four rows: the valid i1, i2, i4 and i5.
    QVERIFY(text.contains(u"Total de registros: 4"_s));
    QVERIFY(text.contains(u"LEY"_s)); // the surcharge's name heads its column
    QVERIFY(text.indexOf(u"ANA"_s) < text.indexOf(u"BETO"_s));
}

void AuditQueriesTest::emptyChoicePrintsThatItIsEmpty()
{
    REQUIRE_FIXTURE(*f);
    seedHistory();
    f->startAs(1);
    auto *w = f->open<FilterQueryWindow>(u"Anuladas1"_s);
    // Choice 3 with 2014 dates given end first, before any seeded invoice. The printed empty
    // report still shows both dates.
    choose(*w, 3, 0, QDate(2014, 5, 1), QDate(2014, 4, 1));
    QCOMPARE(w->rowCount(), 0);
    w->generateReport();
    const QString text = AuditFixture::pdfText(w->lastReportPdf());
    QVERIFY2(text.contains(u"No hay datos para el periodo indicado."_s), qPrintable(text));
    QVERIFY(text.contains(u"01/04/2014"_s) && text.contains(u"01/05/2014"_s));
}

void AuditQueriesTest::removedProductsOnlyUnderTheirInvoice()
{
    REQUIRE_FIXTURE(*f);
    seedHistory();
    const int product = f->addProduct(u"P1"_s, u"PIZZA"_s);
    const int invoice = m_inv.at(0);
    // Quantity 2 at 150, read back below as CTD_FAC 2 and VAL_FAC 300.
    f->addRemovedLine(invoice, 1, product, 2, 150);
    // A cancelled account's line whose cancellation id equals the invoice's id.
    run(f->db(),
        u"INSERT INTO FAC_CLD (ID_FCC, COD_USR, FCH_FAC, HRA_FAC, COD_TFC, COD_MSS,"
        " COD_CTA, COD_DVY, COD_CLT, COD_CCMP, COD_SCLT, TOT_FAC)"
        " VALUES (?, 1, ?, '09:00:00', 1, 1, 0, 0, 1, 0, 1, 0)"_s,
        {invoice, AuditFixture::Today});
    // This quantity-5 line is absent from the expected rows, which hold only the quantity-2 and
    // quantity-1 lines.
    f->addRemovedLine(invoice, 3, product, 5, 150);
    f->addRemovedLine(m_inv.at(3), 1, product, 1, 150);
    f->startAs(1);
    auto *w = f->open<FilterQueryWindow>(u"ProductosEliminados1"_s);
    QCOMPARE(ids(*w, u"ID_FAC"_s), (QList<int>{invoice, m_inv.at(3)}));
    QCOMPARE(ids(*w, u"CTD_FAC"_s), (QList<int>{2, 1}));
    QCOMPARE(column(*w, u"IDN_PDT"_s).first().toString(), u"P1"_s);
    QCOMPARE(Money::fromVariant(column(*w, u"VAL_FAC"_s).first()), Money::fromDouble(300));
    // By invoice: the rows and the period of that invoice.
    choose(*w, 1, invoice, {}, {});
    QCOMPARE(ids(*w, u"CTD_FAC"_s), QList<int>{2});
    QCOMPARE(w->period(), Period::day(QDate(2015, 3, 1)));
}

void AuditQueriesTest::deliveryValuedBySectorDistance()
{
    REQUIRE_FIXTURE(*f);
    seedHistory();
    const int pedro = f->addCourier(u"PEDRO"_s);
    const int juan = f->addCourier(u"JUAN"_s);
    const QDate day(2015, 3, 5);
    // Kind 2 invoices carry a courier; the seeded history invoices don't appear among this
    // window's rows.
    const int near =
        f->addInvoice({.date = day, .kind = 2, .customer = m_a, .total = 500, .courier = pedro});
    const int far =
        f->addInvoice({.date = day, .kind = 2, .customer = m_b, .total = 500, .courier = pedro});
    const int other =
        f->addInvoice({.date = day, .kind = 2, .customer = m_c, .total = 500, .courier = juan});
    // Voided, so Juan's count stays at 1.
    f->addInvoice(
        {.date = day, .state = u"AN"_s, .kind = 2, .customer = m_a, .total = 9, .courier = juan});
    f->startAs(1);
    auto *w = f->open<FilterQueryWindow>(u"Delivery1"_s);
    // By courier, then id.
    QCOMPARE(ids(*w, u"ID_FAC"_s), (QList<int>{near, far, other}));
    QList<Money> values;
    for (const QVariant &v : column(*w, u"VAL_DVY"_s))
        values << Money::fromVariant(v);
    // The values line up with the customers' sector distances 1, 2 and 3. Pedro's summary adds 50
    // + 100 = 150.
    QCOMPARE(values, (QList<Money>{Money::fromDouble(50), Money::fromDouble(100),
                                   Money::fromDouble(0.0001)}));
    QCOMPARE(summaryRows(*w, u"COD_DVY"_s, u"TVAL_DVY"_s),
             (QStringList{u"%1:2:150.0000"_s.arg(pedro), u"%1:1:0.0001"_s.arg(juan)}));
    // Customer B keeps only the far delivery, and the summary shrinks to Pedro's 100.
    choose(*w, 1, m_b, {}, {});
    QCOMPARE(ids(*w, u"ID_FAC"_s), QList<int>{far});
    QCOMPARE(summaryRows(*w, u"COD_DVY"_s, u"TVAL_DVY"_s),
             QStringList{u"%1:1:100.0000"_s.arg(pedro)});
    f->messages().answers = {true};
    w->generateReport();
    const QString text = AuditFixture::pdfText(w->lastReportPdf());
    QVERIFY2(text.contains(u"PEDRO"_s) && text.contains(u"100.00"_s), qPrintable(text));
}

void AuditQueriesTest::receiptInvoicesNameCustomerOrCompany_data()
{
    QTest::addColumn<int>("choice"); // 0 Todos, 1 Cliente, 2 Compañia
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("documents");
    // Ordered by receipt number: no number first, then type 1 before type 2.
    QTest::newRow("Todos") << 0 << QStringList{QString(), u"ANA"_s, u"EMPRESA SRL"_s}
                           << QStringList{QString(), u"001-0000001-1"_s, u"101-00001-1"_s};
    QTest::newRow("Por Cliente") << 1 << QStringList{u"ANA"_s, u"EMPRESA SRL"_s}
                                 << QStringList{u"001-0000001-1"_s, u"101-00001-1"_s};
    QTest::newRow("Por Compañia") << 2 << QStringList{u"EMPRESA SRL"_s}
                                  << QStringList{u"101-00001-1"_s};
}

void AuditQueriesTest::receiptInvoicesNameCustomerOrCompany()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, choice);
    QFETCH(QStringList, names);
    QFETCH(QStringList, documents);
    seedHistory();
    // Removes the seeded history's rows so the expected lists hold only the three invoices added
    // here.
    run(f->db(), u"DELETE FROM DAT_FAC"_s);
    const int company = f->addCompany(u"EMPRESA SRL"_s, u"101-00001-1"_s);
    const int consumer = f->addReceiptSeries(1, 3, 1, 1);
    const int credit = f->addReceiptSeries(2, 3, 1, 1);
    const QDate day(2015, 3, 3);
    // Type 1 names the customer even with a company set; type 2 names the company.
    f->addInvoice({.date = day,
                   .customer = m_a,
                   .total = 20,
                   .company = company,
                   .receipt = f->receiptNumber(credit, 0)});
    f->addInvoice(
        {.date = day, .customer = m_a, .total = 10, .receipt = f->receiptNumber(consumer, 0)});
    // Without a receipt it sorts first and shows a blank name and document; filtering by customer
    // or company drops it.
    f->addInvoice({.date = day, .customer = m_b, .total = 5});
    f->startAs(1);
    auto *w = f->open<FilterQueryWindow>(u"FacturasconNCF1"_s);
    choose(*w, choice, choice == 1 ? m_a : company, {}, {});
    QStringList gotNames, gotDocuments;
    for (int row = 0; row < w->rowCount(); ++row) {
        gotNames << w->model()->record(row).value(u"NOM_FAC"_s).toString();
        gotDocuments << w->model()->record(row).value(u"DCL_FAC"_s).toString();
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotDocuments, documents);
}

void AuditQueriesTest::cancelledAccountsByUser()
{
    REQUIRE_FIXTURE(*f);
    const int cashier = f->folder().addUser(u"CAJERA"_s, u"caja.1"_s, 4);
    // User 1 and the cashier make three cancellations, so the first screen spans Mar 2 to Mar 9.
    f->addCancellation(1, QDate(2015, 3, 4), u"10:00:00"_s, 40);
    const int late = f->addCancellation(cashier, QDate(2015, 3, 9), u"11:00:00"_s, 60);
    const int early = f->addCancellation(cashier, QDate(2015, 3, 2), u"09:00:00"_s, 20);
    f->startAs(1);
    auto *w = f->open<FilterQueryWindow>(u"Canceladas1"_s);
    QCOMPARE(w->rowCount(), 3);
    QCOMPARE(w->period(), (Period{QDate(2015, 3, 2), QDate(2015, 3, 9)}));
    choose(*w, 1, cashier, {}, {});
    // Ordered by date, not by insertion: early was added after late.
    QCOMPARE(ids(*w, u"ID_FCC"_s), (QList<int>{early, late}));
    QCOMPARE(column(*w, u"NMR_USR"_s).first().toString(), u"CAJERA NOMBRE"_s);
    // The cashier's two dates are the same bounds, so the period is unchanged.
    QCOMPARE(w->period(), (Period{QDate(2015, 3, 2), QDate(2015, 3, 9)}));
}

void AuditQueriesTest::cashCountBalances()
{
    REQUIRE_FIXTURE(*f);
    const int evening = f->addShift(u"TARDE"_s);
    // The counted parts 1000 + 50 + 200 = 1250 stand against invoiced 900 + 300 = 1200, leaving a
    // balance of 50.
    f->addCashCount(QDate(2015, 3, 1), 1, 1000, 50, 200, 900, 300);
    f->addCashCount(QDate(2015, 3, 1), evening, 10.5, 0, 0, 10, 0);
    f->startAs(1);
    auto *w = f->open<FilterQueryWindow>(u"CuadredeEfectivo1"_s);
    // Choice 1 with number 1 keeps only shift 1's count and drops the evening one.
    choose(*w, 1, 1, {}, {});
    QCOMPARE(w->rowCount(), 1);
    const QSqlRecord r = w->model()->record(0);
    // Counted 1250 against invoiced 1200.
    QCOMPARE(Money::fromVariant(r.value(u"BAL_CDE"_s)), Money::fromDouble(1250));
    QCOMPARE(Money::fromVariant(r.value(u"TOT_FAC"_s)), Money::fromDouble(1200));
    QCOMPARE(Money::fromVariant(r.value(u"BAL_GEN"_s)), Money::fromDouble(50));
    QCOMPARE(r.value(u"TRN_CDE"_s).toString(), u"MAÑANA"_s);
}

void AuditQueriesTest::voidedInvoicesAndComplaints()
{
    REQUIRE_FIXTURE(*f);
    seedHistory();
    f->addComplaint(QDate(2015, 3, 3), m_a, u"LLEGO FRIO"_s);
    f->addComplaint(QDate(2015, 3, 8), m_b, u"FALTO REFRESCO"_s);
    f->startAs(1);
    auto *voided = f->open<FilterQueryWindow>(u"Anuladas1"_s);
    // Only the voided i3 and i6 are listed.
    QCOMPARE(ids(*voided, u"ID_FAC"_s), (QList<int>{m_inv.at(2), m_inv.at(5)}));
    choose(*voided, 1, m_a, {}, {});
    QCOMPARE(ids(*voided, u"ID_FAC"_s), QList<int>{m_inv.at(2)});
    auto *complaints = f->open<FilterQueryWindow>(u"RegistrodeQuejas1"_s);
    QCOMPARE(complaints->rowCount(), 2);
    // Choice 2 with Mar 8 as the first date keeps only BETO's complaint; the second date is left
    // as it was.
    choose(*complaints, 2, 0, QDate(2015, 3, 8), {});
    QCOMPARE(column(*complaints, u"CLT_RDQ"_s), QVariantList{u"BETO"_s});
}

// Builds the test runner's main. The moc include supplies the Q_OBJECT code for this class, which
// is defined in a .cpp file.
QTEST_MAIN(AuditQueriesTest)
#include "tst_audit_queries.moc"
