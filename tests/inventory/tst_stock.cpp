// The suite's stock figures: the stock of a product on a date, the lines a new
// count starts with, and the short-products sums of a stored count.
#include "InventoryFixture.h"
#include "frame/Db.h"
#include "inventory/stock/StockQuery.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

class TestStock : public QObject
{
    Q_OBJECT

private slots:
    void stockOnDate_data();
    void stockOnDate();
    void listedProductsOnlyAndCountLines();
    void shortProducts_data();
    void shortProducts();
    void balancesKeepEveryLineAndDisplayName();
};

// One movement of product P (opening balance 10) relative to the date D the
// stock is asked for.
void TestStock::stockOnDate_data()
{
    // Each row writes one movement of quantity dated dayOffset days from D, and expected is P's
    // stock on D: a sale of 4 thirty days before gives 10 - 4 = 6, and an adjustment line of -2 on
    // D gives 10 + (-2) = 8.
    QTest::addColumn<QString>("movement");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("expected");

    QTest::newRow("no movement: opening balance") << u"none"_s << 0 << 0 << 10;
    QTest::newRow("sale on the day") << u"sale"_s << 0 << 3 << 7;
    QTest::newRow("sale before the day") << u"sale"_s << -30 << 4 << 6;
    QTest::newRow("sale after the day") << u"sale"_s << 1 << 3 << 10;
    QTest::newRow("voided invoice does not lower stock") << u"voided"_s << 0 << 3 << 10;
    QTest::newRow("count entry on the day") << u"entry"_s << 0 << 2 << 12;
    QTest::newRow("count output before the day") << u"output"_s << -1 << 2 << 8;
    QTest::newRow("count after the day") << u"entry"_s << 1 << 2 << 10;
    QTest::newRow("received quantities are not stock") << u"received"_s << 0 << 5 << 10;
    QTest::newRow("lines of an unsaved count") << u"working"_s << 0 << 5 << 10;
    QTest::newRow("adjustment on the day") << u"adjustment"_s << 0 << -2 << 8;
    QTest::newRow("adjustment dated after the day") << u"adjustment"_s << 1 << -2 << 10;
    QTest::newRow("negative stock") << u"sale"_s << 0 << 15 << -5;
}

void TestStock::stockOnDate()
{
    QFETCH(QString, movement);
    QFETCH(int, dayOffset);
    QFETCH(int, quantity);
    QFETCH(int, expected);
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);

    const int c = f.addClassification(u"BEBIDAS"_s);
    f.addPresentation(c, 1, u"BOTELLA"_s);
    const int p = f.addProduct(c, 1, u"AGUA"_s, 10);
    // Another product's movements never count for this one.
    const int other = f.addProduct(c, 1, u"JUGO"_s, 4);
    const QDate day = InventoryFixture::Today;
    const QDate when = day.addDays(dayOffset);
    // Every row, "none" included, gets a sale of 50 of the other product on the same date. The
    // last comparison therefore expects 4 - 50 = -46 when that date is on or before D, and the
    // untouched 4 after it.
    f.addSale(f.addInvoice(when, 1), other, 50);
    // The header is written in every row, and only "voided" marks it AN instead of FC. Only sale
    // rows give it a line, so an invoice without lines must leave stock alone.
    const int invoice = f.addInvoice(when, 1, movement == u"voided"_s ? u"AN"_s : u"FC"_s);
    if (movement == u"sale"_s || movement == u"voided"_s)
        f.addSale(invoice, p, quantity);
    if (movement == u"entry"_s || movement == u"output"_s || movement == u"received"_s) {
        const int count = f.addCount(when, 1);
        // The quantity goes in as entries or as outputs, depending on the movement. For "received"
        // both stay 0.
        f.addCountLine(count, p, 0, movement == u"entry"_s ? quantity : 0,
                       movement == u"output"_s ? quantity : 0, 0);
        if (movement == u"received"_s)
            run(f.db(), u"UPDATE ICT_DTA SET RCP_ICT = ?"_s, {quantity});
    }
    if (movement == u"working"_s)
        f.addCountLine(-1234, p, 0, quantity, 0, 0);
    if (movement == u"adjustment"_s)
        f.addAdjustmentLine(f.addAdjustment(when, 1), p, quantity);

    // The per-product and all-products queries must agree. The -999 default makes a product
    // missing from stockOn fail.
    QCOMPARE(StockQuery::stockOf(f.db(), p, day), expected);
    QCOMPARE(StockQuery::stockOn(f.db(), day).value(p, -999), expected);
    QCOMPARE(StockQuery::stockOf(f.db(), other, day), dayOffset <= 0 ? 4 - 50 : 4);
}

void TestStock::listedProductsOnlyAndCountLines()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    const int c = f.addClassification(u"PIZZAS"_s);
    f.addPresentation(c, 1, u"PIZZA"_s);
    const int listed = f.addProduct(c, 1, u"GRANDE"_s, 20);
    const int unlisted = f.addProduct(c, 1, u"MEDIANA"_s, 7, false);
    const int second = f.addProduct(c, 1, u"PEQUENA"_s, 0);
    f.addSale(f.addInvoice(InventoryFixture::Today, 1), listed, 5);

    // Without a Products argument, stockOn leaves out MEDIANA, which was added with the listing
    // flag false, hence two entries. Asking for All brings it back with its opening 7.
    const QHash<int, int> stock = StockQuery::stockOn(f.db(), InventoryFixture::Today);
    QCOMPARE(stock.size(), 2);
    QVERIFY(!stock.contains(unlisted));
    QCOMPARE(StockQuery::stockOn(f.db(), InventoryFixture::Today, StockQuery::Products::All)
                 .value(unlisted),
             7);

    // Count -77 gets one line per listed product. EXT_PDT holds the stock on the date, 20 - 5 = 15
    // for GRANDE. The four quantity columns sum to 0, the 4 passed lands in COD_USR1, and COD_USR2
    // stays 0.
    const int added = StockQuery::insertCountLines(f.db(), -77, 4, InventoryFixture::Today);
    QCOMPARE(added, 2);
    QSqlQuery q = run(f.db(),
                      u"SELECT COD_PDT, EXT_PDT, RCP_ICT + ENT_ICT + SEP_ICT + CDR_ICT, COD_USR1,"
                      " COD_USR2 FROM ICT_DTA WHERE COD_ICT = ? ORDER BY COD_PDT"_s,
                      {-77});
    QList<QList<int>> lines;
    while (q.next())
        lines.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                      q.value(3).toInt(), q.value(4).toInt()});
    const QList<QList<int>> expected{{listed, 15, 0, 4, 0}, {second, 0, 0, 4, 0}};
    QCOMPARE(lines, expected);
}

// A count of date D, shift 1, of one product (stock 10, entries 2, outputs 1,
// counted 5) and the sales and adjustments around it.
void TestStock::shortProducts_data()
{
    // The expected count is stock + entries - outputs - sales of the shift, 10 + 2 - 1 - 5 = 6 in
    // the first row. The balance is counted - expected + adjustment, 5 - 6 + 0 = -1, and the last
    // row gives 5 - 4 = 1.
    QTest::addColumn<int>("soldInShift");
    QTest::addColumn<int>("voidedInShift");
    QTest::addColumn<int>("soldElsewhere");
    QTest::addColumn<int>("adjustment");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<int>("balance");

    QTest::newRow("sold 5: expected 6, short by 1") << 5 << 0 << 0 << 0 << 6 << -1;
    QTest::newRow("voided sales of the shift still count") << 3 << 2 << 0 << 0 << 6 << -1;
    QTest::newRow("other shifts and dates do not count") << 0 << 0 << 9 << 0 << 11 << -6;
    QTest::newRow("adjustment of the shift balances it") << 5 << 0 << 0 << 1 << 6 << 0;
    QTest::newRow("counted more than expected") << 7 << 0 << 4 << 0 << 4 << 1;
}

void TestStock::shortProducts()
{
    QFETCH(int, soldInShift);
    QFETCH(int, voidedInShift);
    QFETCH(int, soldElsewhere);
    QFETCH(int, adjustment);
    QFETCH(int, expectedCount);
    QFETCH(int, balance);
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    const int shift2 = f.addShift(u"TARDE"_s);
    const int c = f.addClassification(u"POSTRES"_s);
    f.addPresentation(c, 1, u"FLAN"_s);
    const int p = f.addProduct(c, 1, u"FLAN"_s, 10);
    const QDate day = InventoryFixture::Today;

    const int count = f.addCount(day, 1, u"CE"_s);
    f.addCountLine(count, p, 10, 2, 1, 5);
    // Each sale is written even at quantity 0. soldElsewhere is written twice, in shift 2 on D and
    // in shift 1 the day before, and neither copy counts here.
    f.addSale(f.addInvoice(day, 1), p, soldInShift);
    f.addSale(f.addInvoice(day, 1, u"AN"_s), p, voidedInShift);
    f.addSale(f.addInvoice(day, shift2), p, soldElsewhere);
    f.addSale(f.addInvoice(day.addDays(-1), 1), p, soldElsewhere);
    f.addAdjustmentLine(f.addAdjustment(day, 1), p, adjustment);
    // An adjustment of another shift is not this count's.
    f.addAdjustmentLine(f.addAdjustment(day, shift2), p, 100);

    const QList<CountBalance> all = StockQuery::countBalances(f.db(), count);
    QCOMPARE(all.size(), 1);
    const CountBalance &b = all.first();
    // Unlike stock, SPV_ICT counts sales of voided invoices of the shift.
    QCOMPARE(b.SPV_ICT, soldInShift + voidedInShift);
    QCOMPARE(b.SCDR_ICT, expectedCount);
    QCOMPARE(b.CTD_ACT, adjustment);
    QCOMPARE(b.BAL_PDT, balance);
    // shortProducts keeps only lines whose balance is negative.
    QCOMPARE(StockQuery::shortProducts(f.db(), count).size(), balance < 0 ? 1 : 0);
}

void TestStock::balancesKeepEveryLineAndDisplayName()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    const int c = f.addClassification(u"PIZZAS"_s);
    // Only presentation 1 gets the last argument true. Only its product's display name comes out
    // prefixed with the presentation name, PIZZA GRANDE, while RELLENO keeps its own.
    f.addPresentation(c, 1, u"PIZZA"_s, Money(), true);
    f.addPresentation(c, 2, u"CALZONE"_s);
    const int grande = f.addProduct(c, 1, u"GRANDE"_s, 0);
    const int relleno = f.addProduct(c, 2, u"RELLENO"_s, 0);
    const int count = f.addCount(InventoryFixture::Today, 1);
    // GRANDE has stock 3 and counted 1, giving balance -2. RELLENO has stock 3 and counted 3,
    // giving balance 0.
    f.addCountLine(count, grande, 3, 0, 0, 1);
    f.addCountLine(count, relleno, 3, 0, 0, 3);
    // Another count's lines stay out.
    f.addCountLine(f.addCount(InventoryFixture::Today.addDays(-1), 1), grande, 9, 0, 0, 0);

    const QList<CountBalance> all = StockQuery::countBalances(f.db(), count);
    // countBalances keeps the zero-balance line too; only shortProducts drops it.
    QCOMPARE(all.size(), 2);
    QStringList names;
    for (const CountBalance &b : all)
        names << b.productName;
    names.sort();
    QCOMPARE(names, (QStringList{u"PIZZA GRANDE"_s, u"RELLENO"_s}));
    const QList<CountBalance> shortOnes = StockQuery::shortProducts(f.db(), count);
    QCOMPARE(shortOnes.size(), 1);
    QCOMPARE(shortOnes.first().productId, grande);
    QCOMPARE(shortOnes.first().BAL_PDT, -2);
}

QTEST_MAIN(TestStock)
#include "tst_stock.moc"
