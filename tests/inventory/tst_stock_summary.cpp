// The stock summary (PDT_MOV) against the raw history it stands for: random
// histories written by two stations, stations closing invoices at the same
// time, the check command, and the upgrade that builds the summary of an
// existing database.
#include "InventoryFixture.h"
#include "RandomStockHistory.h"
#include "frame/Db.h"
#include "frame/SchemaVersion.h"
#include "schema/DbTool.h"
#include "schema/Initializer.h"
#include "schema/StockCheckCommand.h"
#include "schema/StockSummary.h"
#include "schema/StockTriggers.h"
#include "stock/StockHistory.h"
#include "stock/StockQuery.h"

#include <QTest>
#include <QTextStream>
#include <QThread>
#include <array>
#include <climits>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// The random histories are dated between these two days, a range that crosses month ends and the
// end of 2025.
const QDate kFirst(2025, 11, 20);
const QDate kLast(2026, 2, 10);

// Dates around every period edge of the history, before and after it.
QList<QDate> edgeDates()
{
    // Each month's last and first day and the turn of the year are probed, so day, month and year
    // rows are each crossed. A day before any history and one well after it are probed too.
    return {kFirst.addDays(-1),
            kFirst,
            QDate(2025, 11, 30),
            QDate(2025, 12, 1),
            QDate(2025, 12, 31),
            QDate(2026, 1, 1),
            QDate(2026, 1, 31),
            QDate(2026, 2, 1),
            kLast,
            kLast.addDays(40)};
}

// Empty when the summary's stock of every product equals the recomputation
// from the raw history on each date; otherwise the first difference.
QString firstMismatch(const QSqlDatabase &db, const QList<QDate> &dates)
{
    // For each date the summary's stock is compared with the raw history's. INT_MIN stands for a
    // product the summary lacks, so a missing product reports as a difference rather than as stock
    // 0.
    for (const QDate &d : dates) {
        const QHash<int, int> fast = StockQuery::stockOn(db, d, StockProducts::All);
        const QHash<int, int> raw = StockHistory::stockOn(db, d, StockProducts::All);
        if (fast == raw)
            continue;
        for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
            if (fast.value(it.key(), INT_MIN) != it.value())
                return u"product %1 on %2: summary %3, history %4"_s.arg(it.key())
                    .arg(d.toString(Qt::ISODate))
                    .arg(fast.value(it.key(), INT_MIN))
                    .arg(it.value());
        }
        // This is reached when every product of the history matches yet the hashes differ, so the
        // summary holds products the history lacks.
        return u"on %1 the summary lists other products"_s.arg(d.toString(Qt::ISODate));
    }
    return {};
}

// Empty when the summary and its pending-lines counts match a recomputation
// from the history; otherwise every difference.
QString summaryDifferences(const QSqlDatabase &db)
{
    QStringList out;
    // Each summary row difference prints only index 4 of its stored and expected figures, the net.
    for (const schema::StockSummaryDifference &d : schema::StockSummary::differences(db))
        out << u"product %1 level %2 %3: net %4 stored, %5 expected"_s.arg(d.productId)
                   .arg(d.level)
                   .arg(d.start)
                   .arg(d.stored[4])
                   .arg(d.expected[4]);
    for (const schema::StockPendingDifference &p : schema::StockSummary::pendingDifferences(db))
        out << u"%1 lines pending under %2: %3 counted, %4 expected"_s.arg(p.lines)
                   .arg(p.key)
                   .arg(p.stored)
                   .arg(p.expected);
    return out.join(u"; "_s);
}

// One run of the database tool, caught in memory so tests can read its exit code and both
// messages.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QString &folder, const QStringList &arguments)
{
    ToolRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    schema::DbTool tool(folder, out, err);
    r.exitCode = tool.run(arguments);
    // QTextStream buffers its writes. Flushing puts all the text into r.out and r.err before r is
    // copied out.
    out.flush();
    err.flush();
    return r;
}

QList<int> catalog(InventoryFixture &f, int listed, int unlisted)
{
    const int c = f.addClassification(u"BEBIDAS"_s);
    f.addPresentation(c, 1, u"BOTELLA"_s);
    QList<int> products;
    for (int i = 0; i < listed + unlisted; ++i)
        products << f.addProduct(c, 1, u"PRODUCTO %1"_s.arg(i), 10 * i, i < listed);
    return products;
}

// What one station committed: quantities sold per product, voids taken off.
struct Station
{
    // Net quantity per product from committed closings, with voided invoices' lines subtracted.
    QHash<int, int> sold;
    // retries counts repeated attempts after a DbError. A non-empty error means the station
    // stopped early.
    int retries = 0;
    QString error;
};

// One station closing invoices on its own connection, each closing one
// transaction: the header and its lines, in product order or in any order
// with now and then a void of one of the station's earlier invoices. A closing
// the engine picks as a deadlock victim is repeated.
void runStation(const QString &source, int index, bool ordered, const QList<int> &products,
                const QList<QDate> &days, Station *result)
{
    const QString name = u"station_%1"_s.arg(index);
    {
        // A QSqlDatabase connection may only be used in the thread that created it, so each
        // station clones the fixture's connection under its own name.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(source, name);
        if (!db.open()) {
            result->error = u"station %1 could not connect"_s.arg(index);
            return;
        }
        // A fixed seed per station gives the same closings on every run, though how the threads
        // interleave still varies.
        QRandomGenerator random(1000 + quint32(index));
        // The station's own committed invoices with their lines, the pool a void is drawn from. A
        // voided invoice is removed, so it is never voided twice.
        QList<QPair<int, QList<QPair<int, int>>>> mine;
        for (int closing = 0; closing < 30; ++closing) {
            // Day, lines and void target are drawn before the retry loop, so a repeated attempt
            // writes exactly the same closing.
            const QDate day = days.at(int(random.bounded(int(days.size()))));
            QList<QPair<int, int>> lines;
            // Three lines of 1 to 3 units each; the same product may be drawn twice in one
            // closing.
            for (int n = 0; n < 3; ++n)
                lines.append({products.at(int(random.bounded(int(products.size())))),
                              1 + int(random.bounded(3))});
            if (ordered)
                std::sort(lines.begin(), lines.end());
            // Voids happen only in unordered runs, on about one closing in five once the station
            // has an earlier invoice.
            const int voidAt = !ordered && !mine.isEmpty() && random.bounded(5) == 0
                                   ? int(random.bounded(int(mine.size())))
                                   : -1;
            // attempt runs from 0 to 30, so a closing gets 31 tries before the station gives up.
            // Any DbError starts another try, not only a deadlock.
            for (int attempt = 0;; ++attempt) {
                try {
                    Transaction tx(db);
                    // COD_CJA is index + 1, so each station writes under its own number. The
                    // header's new id is the key its lines are written under.
                    const int id = int(insertedId(run(db,
                                                      u"INSERT INTO DAT_FAC (FCH_FAC, COD_TRN,"
                                                      " COD_CJA, EST_FAC) VALUES (?, 1, ?, 'FC')"_s,
                                                      {day, index + 1})));
                    for (const auto &[product, qty] : lines)
                        run(db,
                            u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, CTD_FAC) VALUES (?, ?, ?)"_s,
                            {id, product, qty});
                    // The void of an earlier invoice commits in the same transaction as this
                    // closing's lines.
                    if (voidAt >= 0)
                        run(db, u"UPDATE DAT_FAC SET EST_FAC = 'AN' WHERE ID_FAC = ?"_s,
                            {mine.at(voidAt).first});
                    tx.commit();
                    // Tallies change only after commit succeeds, so a closing that had to be
                    // repeated is counted once.
                    for (const auto &[product, qty] : lines)
                        result->sold[product] += qty;
                    if (voidAt >= 0) {
                        for (const auto &[product, qty] : mine.at(voidAt).second)
                            result->sold[product] -= qty;
                        mine.removeAt(voidAt);
                    }
                    mine.append({id, lines});
                    break;
                } catch (const DbError &e) {
                    if (attempt == 30) {
                        result->error = u"station %1 gave up: %2"_s.arg(index).arg(e.driverText());
                        return;
                    }
                    ++result->retries;
                }
            }
        }
    }
    // The inner scope has already ended, so no copy of the connection is alive when it is removed.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestStockSummary : public QObject
{
    Q_OBJECT

private slots:
    void randomHistoriesMatchTheRecomputation_data();
    void randomHistoriesMatchTheRecomputation();
    void stationsClosingAtOnceKeepItExact_data();
    void stationsClosingAtOnceKeepItExact();
    void checkCommandReportsAndRepairs_data();
    void checkCommandReportsAndRepairs();
    void linesBeforeTheirHeaderWaitForIt();
    void upgradeBuildsTheSummaryOfAnExistingHistory();
};

// QUENDRA_STOCK_SEED=<n> replays one more history; QUENDRA_STOCK_STEPS sets its length.
void TestStockSummary::randomHistoriesMatchTheRecomputation_data()
{
    QTest::addColumn<quint32>("seed");
    // Three fixed seeds always run. The ok flag is set only when QUENDRA_STOCK_SEED holds an
    // integer, and only then is a fourth row added.
    for (quint32 seed : {11u, 29u, 1931u})
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed;
    bool given = false;
    const quint32 seed = quint32(qEnvironmentVariableIntValue("QUENDRA_STOCK_SEED", &given));
    if (given)
        QTest::newRow("seed from QUENDRA_STOCK_SEED") << seed;
}

void TestStockSummary::randomHistoriesMatchTheRecomputation()
{
    QFETCH(quint32, seed);
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    const QList<int> products = catalog(f, 5, 1);
    const QList<int> shifts{1, f.addShift(u"TARDE"_s)};
    // A second workstation writing the same rows.
    const QSqlDatabase stations[] = {f.db(), f.database.openSecondConnection()};
    RandomStockHistory history(seed, products, shifts, kFirst, kLast);
    // Without QUENDRA_STOCK_STEPS the history runs 70 steps.
    const int steps = qEnvironmentVariableIsSet("QUENDRA_STOCK_STEPS")
                          ? qEnvironmentVariableIntValue("QUENDRA_STOCK_STEPS")
                          : 70;

    for (int step = 1; step <= steps; ++step) {
        // A step writes through the second connection when chance(35) comes true, otherwise
        // through the fixture's; every check reads through the fixture's.
        const QSqlDatabase &db = stations[history.chance(35) ? 1 : 0];
        QString what;
        QString mismatch;
        try {
            what = history.step(db);
            QList<QDate> dates = edgeDates();
            dates << history.someDate();
            // The checks narrow down. First all products on every edge date and one random date,
            // then one product alone, then listed products only. Each runs only while nothing has
            // failed in this step.
            mismatch = firstMismatch(f.db(), dates);
            const int product = history.someProduct();
            const QDate day = history.someDate();
            if (mismatch.isEmpty() && StockQuery::stockOf(f.db(), product, day) !=
                                          StockHistory::stockOf(f.db(), product, day))
                mismatch = u"stock of product %1 alone on %2"_s.arg(product).arg(
                    day.toString(Qt::ISODate));
            if (mismatch.isEmpty() &&
                StockQuery::stockOn(f.db(), day) != StockHistory::stockOn(f.db(), day))
                mismatch = u"listed products on %1"_s.arg(day.toString(Qt::ISODate));
            // The full comparison, pending lines included, runs only on every tenth step and on
            // the last.
            if (mismatch.isEmpty() && (step % 10 == 0 || step == steps))
                mismatch = summaryDifferences(f.db());
        } catch (const DbError &e) {
            // A database error fails the step, and the message carries the statement that raised
            // it.
            mismatch = e.userText() + u' ' + e.driverText() + u' ' + e.statement();
        }
        // The message names the seed and step, so a failing history can be replayed alone.
        QVERIFY2(
            mismatch.isEmpty(),
            qPrintable(u"seed %1, step %2 (%3): %4. Replay with QUENDRA_STOCK_SEED=%1."_s.arg(seed)
                           .arg(step)
                           .arg(what, mismatch)));
    }
}

// Lines written in product order lock the summary's rows in one order, so
// stations never deadlock on it; in any order they may, and repeat.
void TestStockSummary::stationsClosingAtOnceKeepItExact_data()
{
    QTest::addColumn<bool>("ordered");
    QTest::newRow("lines in product order") << true;
    QTest::newRow("lines in any order, voids") << false;
}

void TestStockSummary::stationsClosingAtOnceKeepItExact()
{
    QFETCH(bool, ordered);
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    const QList<int> products = catalog(f, 4, 0);
    // Two days across a month's end, so day, month and year rows all contend.
    const QList<QDate> days{QDate(2026, 1, 31), QDate(2026, 2, 1)};
    // Each thread writes only into its own Station, so no result is shared until all threads have
    // ended.
    std::array<Station, 3> stations;
    QList<QThread *> threads;
    const QString source = f.db().connectionName();
    for (int s = 0; s < int(stations.size()); ++s)
        threads << QThread::create(runStation, source, s, ordered, products, days, &stations[s]);
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        // Each thread gets three minutes (180000 ms). A thread still running then fails the test.
        QVERIFY(t->wait(QDeadlineTimer(180000)));
        delete t;
    }

    QHash<int, int> sold;
    int retries = 0;
    for (const Station &s : stations) {
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        retries += s.retries;
        for (auto it = s.sold.cbegin(); it != s.sold.cend(); ++it)
            sold[it.key()] += it.value();
    }
    // In product order no closing may need a repeat. In any order, the number of repeats is only
    // printed.
    if (ordered)
        QCOMPARE(retries, 0);
    else
        qInfo("closings repeated after a deadlock: %d", retries);
    // Every committed sale is in the summary exactly once, at every level.
    for (const int p : products) {
        // Levels 1, 2 and 3 hold the day, month and year rows, as the check report's día, mes and
        // año show. Voided closings are already taken out of sold.
        for (int level = 1; level <= 3; ++level) {
            QCOMPARE(f.value(u"SELECT COALESCE(SUM(VTA_MOV), 0) FROM PDT_MOV"
                             " WHERE COD_PDT = ? AND PER_MOV = ?"_s,
                             {p, level})
                         .toInt(),
                     sold.value(p));
        }
    }
    QCOMPARE(summaryDifferences(f.db()), QString());
    // Stock is also compared on the day before the first day and on both days.
    QCOMPARE(firstMismatch(f.db(), {days.first().addDays(-1), days.first(), days.last()}),
             QString());
}

// One product with a sale of 3 and a voided sale of 5 on 2026-03-10, a count
// entry of 2 on 2026-02-27 and an adjustment of -1 on 2025-12-31; each row
// spoils one of its summary rows in its own way.
void TestStockSummary::checkCommandReportsAndRepairs_data()
{
    // spoil is SQL taking the product and date of one summary row. report is the line check-stock
    // must print, with %1 standing for the product.
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("report");

    const QString zeros = u"ventas 0, entradas 0, salidas 0, ajustes 0, neto 0"_s;
    // Day rows are keyed by their own date. The voided sale of 5 is on neither side, so the
    // history's sales are 3.
    QTest::newRow("a day's sales")
        << u"UPDATE PDT_MOV SET VTA_MOV = VTA_MOV + 1, EXT_MOV = EXT_MOV - 1"
           " WHERE COD_PDT = ? AND PER_MOV = 1 AND FCH_MOV = ?"_s
        << QDate(2026, 3, 10)
        << u"Producto %1, día 2026-03-10: en el resumen ventas 4, entradas 0, salidas 0,"
           " ajustes 0, neto -4; según el historial ventas 3, entradas 0, salidas 0, ajustes 0,"
           " neto -3."_s;
    // Month rows are keyed by the month's first day: the entry of 2 on 2026-02-27 sits under
    // 2026-02-01. Raising only the net makes it 2 + 5 = 7.
    QTest::newRow("a month's net alone")
        << u"UPDATE PDT_MOV SET EXT_MOV = EXT_MOV + 5 WHERE COD_PDT = ? AND PER_MOV = 2"
           " AND FCH_MOV = ?"_s
        << QDate(2026, 2, 1)
        << u"Producto %1, mes 2026-02: en el resumen ventas 0, entradas 2, salidas 0, ajustes 0,"
           " neto 7; según el historial ventas 0, entradas 2, salidas 0, ajustes 0, neto 2."_s;
    // Year rows are keyed by January 1. The adjustment of -1 on 2025-12-31 is 2025's only
    // movement, so with its row deleted the summary side reads all zeros.
    QTest::newRow("a year's row lost")
        << u"DELETE FROM PDT_MOV WHERE COD_PDT = ? AND PER_MOV = 3 AND FCH_MOV = ?"_s
        << QDate(2025, 1, 1)
        << u"Producto %1, año 2025: en el resumen "_s + zeros +
               u"; según el historial ventas 0, entradas 0, salidas 0, ajustes -1, neto -1."_s;
    // A day row on a date with no movement is a difference too; its history side is zeros.
    QTest::newRow("a row the history does not have")
        << u"INSERT INTO PDT_MOV (COD_PDT, PER_MOV, FCH_MOV, VTA_MOV, ENT_MOV, SEP_MOV,"
           " AJT_MOV, EXT_MOV) VALUES (?, 1, ?, 1, 0, 0, 0, -1)"_s
        << QDate(2026, 3, 11)
        << u"Producto %1, día 2026-03-11: en el resumen ventas 1, entradas 0, salidas 0,"
           " ajustes 0, neto -1; según el historial "_s +
               zeros + u'.';
}

void TestStockSummary::checkCommandReportsAndRepairs()
{
    QFETCH(QString, spoil);
    QFETCH(QDate, day);
    QFETCH(QString, report);
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    // The first catalog product opens at 0.
    const int p = catalog(f, 2, 0).first();
    const QDate sold(2026, 3, 10);
    f.addSale(f.addInvoice(sold, 1), p, 3);
    f.addSale(f.addInvoice(sold, 1, u"AN"_s), p, 5);
    f.addCountLine(f.addCount(QDate(2026, 2, 27), 1), p, 0, 2, 0, 0);
    f.addAdjustmentLine(f.addAdjustment(QDate(2025, 12, 31), 1), p, -1);
    const QString folder = f.database.folder();
    f.database.writeProgramFolder(folder);

    // Each tool run gets only the folder, not the fixture's connection.
    const ToolRun clean = runTool(folder, {u"check-stock"_s});
    QCOMPARE(clean.exitCode, 0);
    QVERIFY2(clean.out.contains(u"coincide con el historial"_s), qPrintable(clean.out));

    // The statement spoils exactly one summary row, so exactly one difference is expected.
    run(f.db(), spoil, {p, day});
    const ToolRun found = runTool(folder, {u"check-stock"_s});
    QCOMPARE(found.exitCode, schema::StockCheckCommand::kDiffers);
    QVERIFY2(found.out.contains(report.arg(p)), qPrintable(found.out));
    QVERIFY2(found.out.contains(u"Se encontró 1 diferencia entre el resumen"_s),
             qPrintable(found.out));
    QCOMPARE(schema::StockSummary::differences(f.db()).size(), 1);

    // After --reparar a plain check must pass again, and stock must match the history around each
    // movement's date.
    const ToolRun repaired = runTool(folder, {u"check-stock"_s, u"--reparar"_s});
    QCOMPARE(repaired.exitCode, 0);
    QVERIFY2(repaired.out.contains(u"reconstruido desde el historial"_s), qPrintable(repaired.out));
    QCOMPARE(runTool(folder, {u"check-stock"_s}).exitCode, 0);
    QCOMPARE(firstMismatch(f.db(), {QDate(2025, 12, 30), QDate(2025, 12, 31), QDate(2026, 2, 28),
                                    sold, sold.addDays(1)}),
             QString());
    // Opening balance 0, the entry, the sale (the voided one aside), the adjustment.
    QCOMPARE(StockQuery::stockOf(f.db(), p, sold), 2 - 3 - 1);
}

// Lines written under a key before its header exists count from the moment
// the header appears; until then MOV_PEN holds them, and the check sees it.
void TestStockSummary::linesBeforeTheirHeaderWaitForIt()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    const int p = catalog(f, 2, 0).at(1); // opening balance 10
    // The key lies 50 past the invoice just added, and no header exists under it yet.
    const int key = f.addInvoice(kLast, 1) + 50;
    f.addSale(key, p, 2);
    f.addSale(key, p, 0);
    // Lines without a header do not count yet, so the opening 10 stands.
    QCOMPARE(StockQuery::stockOf(f.db(), p, kLast), 10);
    QCOMPARE(
        f.value(u"SELECT CNT_PEN FROM MOV_PEN WHERE TBL_PEN = 'FAC_DTA' AND COD_PEN = ?"_s, {key})
            .toInt(),
        1);

    const QString folder = f.database.folder();
    f.database.writeProgramFolder(folder);
    // Only the pending count is spoiled, and check-stock must report it as a difference of its
    // own.
    run(f.db(), u"UPDATE MOV_PEN SET CNT_PEN = 3"_s);
    const ToolRun found = runTool(folder, {u"check-stock"_s});
    QCOMPARE(found.exitCode, schema::StockCheckCommand::kDiffers);
    QVERIFY2(found.out.contains(u"Líneas de FAC_DTA con la clave %1 sin encabezado: 3 en el "
                                "resumen; según el historial 1."_s.arg(key)),
             qPrintable(found.out));
    QCOMPARE(runTool(folder, {u"check-stock"_s, u"--reparar"_s}).exitCode, 0);

    // Writing the header under the key brings in the waiting sale of 2, giving 10 - 2 = 8, and the
    // pending row goes away.
    run(f.db(), u"INSERT INTO DAT_FAC (ID_FAC, FCH_FAC, COD_TRN, EST_FAC) VALUES (?, ?, 1, 'FC')"_s,
        {key, kLast});
    QCOMPARE(StockQuery::stockOf(f.db(), p, kLast), 8);
    QCOMPARE(f.rows(u"MOV_PEN"_s), 0);
    QCOMPARE(summaryDifferences(f.db()), QString());
}

void TestStockSummary::upgradeBuildsTheSummaryOfAnExistingHistory()
{
    InventoryFixture f;
    QUENDRA_REQUIRE_DATABASE(f.database);
    // Products open at 0, 10 and 20; the third is unlisted.
    const QList<int> products = catalog(f, 2, 1);
    // A database of the version before the summary, with a history written then.
    for (const QString &sql : schema::StockTriggers(f.database.engine()).drop())
        run(f.db(), sql);
    run(f.db(), u"DROP TABLE PDT_MOV"_s);
    run(f.db(), u"DROP TABLE MOV_PEN"_s);
    run(f.db(), u"UPDATE SIS_VER SET VER_SIS = 3"_s);
    const QDate day(2026, 1, 5);
    f.addSale(f.addInvoice(day, 1), products[0], 4);
    f.addSale(f.addInvoice(day.addDays(-10), 1), products[1], 2);
    f.addSale(f.addInvoice(day.addDays(-10), 1, u"AN"_s), products[1], 7);
    // An invoice with a null date is part of the history the upgrade must summarize.
    f.addSale(f.addInvoice(QDate(), 1), products[2], 1);
    const int count = f.addCount(day.addDays(-40), 1);
    f.addCountLine(count, products[0], 0, 6, 1, 0);
    f.addCountLine(count, products[2], 0, 3, 0, 0);
    f.addAdjustmentLine(f.addAdjustment(day.addDays(3), 1), products[1], -2);
    const QString folder = f.database.folder();
    f.database.writeProgramFolder(folder);

    // Before the upgrade, check-stock exits with 1 and tells the user to run init instead of
    // comparing.
    const ToolRun early = runTool(folder, {u"check-stock"_s});
    QCOMPARE(early.exitCode, 1);
    QVERIFY2(early.err.contains(u"Ejecute quendra-db init"_s), qPrintable(early.err));

    // initialize must report version 3 as its start, store the current version, and build a
    // summary equal to the history.
    const schema::InitResult upgraded = schema::initialize(f.db(), {false, QString()});
    QCOMPARE(upgraded.fromVersion, 3);
    QCOMPARE(schema::storedVersion(f.db()), kSchemaVersion);
    QCOMPARE(summaryDifferences(f.db()), QString());
    const QList<QDate> dates{day.addDays(-41), day.addDays(-40), day.addDays(-10), day,
                             day.addDays(3)};
    QCOMPARE(firstMismatch(f.db(), dates), QString());
    // products[0] opens at 0, gets the count's entry of 6 and output of 1 forty days before, and a
    // sale of 4 on the day, giving 1.
    QCOMPARE(StockQuery::stockOf(f.db(), products[0], day), 0 + 6 - 1 - 4);

    // The triggers came with it: the next sale moves the summary.
    f.addSale(f.addInvoice(day, 1), products[0], 5);
    // The new sale of 5 takes it to 1 - 5 = -4.
    QCOMPARE(StockQuery::stockOf(f.db(), products[0], day), 0 + 6 - 1 - 4 - 5);
    QCOMPARE(firstMismatch(f.db(), dates), QString());
}

QTEST_MAIN(TestStockSummary)
#include "tst_stock_summary.moc"
