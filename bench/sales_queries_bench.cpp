// Times the sales queries of VENTAS over a generated history (on SQLite, and on
// MariaDB when the test server is configured; QUENDRA_BENCH_ENGINES picks one):
// each query over one month (goal on SQLite: under 200 ms) and the sales by
// period over a whole year (under 1 s), each beside its raw-SQL floor, the least the
// database must do for the same figures (one GROUP BY, rows read, nothing
// converted). With QUENDRA_BENCH_PROPOSED_INDEXES=1 the indexes these queries
// would want are added first (they stay in a kept file; =0 drops them again).
// Sizes: QUENDRA_BENCH_INVOICES (1500000), QUENDRA_BENCH_LINES (10000000),
// QUENDRA_BENCH_DAYS (1826); QUENDRA_BENCH_SQLITE_FILE and QUENDRA_BENCH_MARIADB_DB
// keep the history.
#include "BenchEngines.h"
#include "InventoryHistory.h"
#include "frame/Db.h"
#include "frame/widgets/PagedQueryModel.h"
#include "queries/SalesFigures.h"
#include "schema/Initializer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

const QString SoldInPeriod =
    u" DAT_FAC.EST_FAC = 'FC' AND DAT_FAC.FCH_FAC >= ? AND DAT_FAC.FCH_FAC <= ?"_s;

struct Timing
{
    QString what;
    std::function<void()> query;
    QString floorSql;
    QVariantList floorBinds;
};

// The least processor time of `rounds` runs, in milliseconds: on a shared
// machine it says what the wall time would be with the processor to itself.
double leastCpu(int rounds, const std::function<void()> &once)
{
    double best = -1;
    for (int i = 0; i < rounds; ++i) {
        timespec a{}, b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        once();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        const double ms = double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// The statement with every value of every row read, as a caller must.
void readAll(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(db, sql, binds);
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c);
    }
}

void time(const QSqlDatabase &db, const char *engine, const Timing &t)
{
    say(engine, t.what + u", best of 5"_s, bestOf(5, t.query));
    say(engine, u"  the same, processor time"_s, leastCpu(5, t.query));
    say(engine, u"  floor: its bare GROUP BY"_s,
        bestOf(5, [&] { runBare(db, t.floorSql, t.floorBinds); }));
    say(engine, u"  floor, processor time, every value read"_s,
        leastCpu(5, [&] { readAll(db, t.floorSql, t.floorBinds); }));
    showPlan(db, t.floorSql, t.floorBinds);
}

// The indexes that would let these queries read only index pages.
const QStringList ProposedIndexes = {
    u"CREATE INDEX IF NOT EXISTS DAT_FAC_SOLD_SUMS ON DAT_FAC (EST_FAC, FCH_FAC, COD_TRN,"
    " COD_MND, TUS_FAC, TEU_FAC, TOT_FAC, IMP2_FAC, PEF_FAC, PTR_FAC, TDV_FAC)"_s,
    u"CREATE INDEX IF NOT EXISTS FAC_DTA_LINE_SUMS ON FAC_DTA (COD_FAC, COD_PDT, CTD_FAC,"
    " VAL_FAC)"_s};

void proposedIndexes(const QSqlDatabase &db, const char *engine)
{
    const QString wanted = qEnvironmentVariable("QUENDRA_BENCH_PROPOSED_INDEXES");
    if (wanted.isEmpty())
        return;
    QElapsedTimer timer;
    timer.start();
    const bool sqlite = isSqlite(db);
    if (wanted == u"1"_s) {
        for (const QString &sql : ProposedIndexes)
            run(db, sql);
    } else {
        run(db,
            u"DROP INDEX IF EXISTS DAT_FAC_SOLD_SUMS"_s + (sqlite ? QString() : u" ON DAT_FAC"_s));
        run(db,
            u"DROP INDEX IF EXISTS FAC_DTA_LINE_SUMS"_s + (sqlite ? QString() : u" ON FAC_DTA"_s));
    }
    run(db, sqlite ? u"ANALYZE"_s : u"ANALYZE TABLE DAT_FAC, FAC_DTA"_s);
    say(engine, wanted == u"1"_s ? u"proposed indexes added"_s : u"proposed indexes dropped"_s,
        double(timer.elapsed()));
}

// A product group of every tenth product, and one customer's orders on the
// last day; once per history file.
void addQueryRows(const QSqlDatabase &db, const QDate &last)
{
    if (exists(db, u"SELECT 1 FROM DAT_GPD WHERE NOM_GPD = 'BENCH'"_s))
        return;
    run(db, u"INSERT INTO DAT_GPD (NOM_GPD, COD_EDM) VALUES ('BENCH', 0)"_s);
    run(db, u"INSERT INTO GPD_DTA (COD_GPD, COD_PDT) SELECT (SELECT MAX(ID_GPD) FROM DAT_GPD),"
            " ID_PDT FROM DAT_PDT WHERE ID_PDT % 10 = 3"_s);
    run(db, u"UPDATE DAT_FAC SET COD_CLT = 2 WHERE FCH_FAC = ? AND ID_FAC % 10 = 0"_s, {last});
}

void runOn(const QSqlDatabase &db, const char *engine, const InventoryHistory &history,
           bool generated)
{
    if (!generated) {
        schema::initialize(db, {false, u"bench-clave"_s});
        history.generate(db, engine);
    }
    addQueryRows(db, history.last);
    proposedIndexes(db, engine);
    std::printf("%-8s history: %lld invoices, %lld invoice lines\n", engine,
                scalar(db, u"SELECT COUNT(*) FROM DAT_FAC"_s).toLongLong(),
                scalar(db, u"SELECT COUNT(*) FROM FAC_DTA"_s).toLongLong());

    // The last whole month and the last whole year before the history's end.
    const QDate monthEnd = QDate(history.last.year(), history.last.month(), 1).addDays(-1);
    const QDate monthStart(monthEnd.year(), monthEnd.month(), 1);
    const QDate yearStart(monthEnd.year() - 1, monthEnd.month(), 1);
    SalesQueryInput month;
    month.from = monthStart;
    month.to = monthEnd;
    month.group = scalar(db, u"SELECT MAX(ID_GPD) FROM DAT_GPD"_s).toInt();
    const QVariantList monthBinds = {monthStart, monthEnd};
    std::printf("%-8s month %s .. %s: %lld invoices sold\n", engine,
                qPrintable(monthStart.toString(Qt::ISODate)),
                qPrintable(monthEnd.toString(Qt::ISODate)),
                scalar(db, u"SELECT COUNT(*) FROM DAT_FAC WHERE"_s + SoldInPeriod, monthBinds)
                    .toLongLong());

    const QString lines = u" FROM DAT_FAC INNER JOIN FAC_DTA ON FAC_DTA.COD_FAC = DAT_FAC.ID_FAC"
                          " WHERE"_s +
                          SoldInPeriod;
    time(db, engine,
         {u"Ventas Diarias, a month"_s, [&] { salesfigures::dailySales(db, month); },
          u"SELECT DAT_FAC.FCH_FAC, FAC_DTA.COD_PDT, SUM(FAC_DTA.CTD_FAC), SUM(FAC_DTA.VAL_FAC)"_s +
              lines + u" GROUP BY DAT_FAC.FCH_FAC, FAC_DTA.COD_PDT"_s,
          monthBinds});
    time(db, engine,
         {u"Ventas Diarias (Grupo), a month"_s,
          [&] { salesfigures::groupSales(db, month); },
          u"SELECT DAT_FAC.COD_TRN, FAC_DTA.COD_PDT, SUM(FAC_DTA.CTD_FAC), SUM(FAC_DTA.VAL_FAC)"_s +
              lines +
              u" AND +FAC_DTA.COD_PDT IN (SELECT COD_PDT FROM GPD_DTA WHERE COD_GPD = ?)"
              " GROUP BY DAT_FAC.COD_TRN, FAC_DTA.COD_PDT"_s,
          {monthStart, monthEnd, month.group}});

    // The summary's "&Filtrar" reads the grid's first page; its report, the sums.
    PagedQueryModel grid;
    const auto summary = [&](const QString &what, const SalesQueryInput &input,
                             const QString &where, const QVariantList &binds) {
        say(engine, what + u", first page, best of 5"_s, bestOf(5, [&] {
                const SalesQueryResult r = salesfigures::invoiceSummary(db, input);
                grid.setStatement(db, r.list.pages());
                grid.loadFirst();
            }));
        time(db, engine,
             {what + u", the report's sums per shift"_s,
              [&] { salesfigures::summaryTotals(db, input); },
              u"SELECT COD_TRN, COUNT(*), SUM(IMP2_FAC), SUM(TOT_FAC), SUM(PEF_FAC),"
              " SUM(PTR_FAC) FROM DAT_FAC WHERE"_s +
                  where + u" GROUP BY COD_TRN"_s,
              binds});
    };
    SalesQueryInput range = month;
    range.choice = salesfigures::ByRange;
    summary(u"Resumen, Desde - Hasta a month"_s, range, SoldInPeriod, monthBinds);
    summary(u"Resumen, Todos"_s, SalesQueryInput(), u" EST_FAC = 'FC'"_s, {});

    const QString periodFloor = u"SELECT SUM(PEF_FAC - TDV_FAC), SUM(PTR_FAC), SUM(TOT_FAC)"
                                " FROM DAT_FAC WHERE"_s +
                                SoldInPeriod;
    time(db, engine,
         {u"Ventas por Periodo, a month"_s, [&] { salesfigures::periodSales(db, month); },
          periodFloor, monthBinds});
    SalesQueryInput year = month;
    year.from = yearStart;
    time(db, engine,
         {u"Ventas por Periodo, a year"_s,
          [&] { salesfigures::periodSales(db, year); },
          periodFloor,
          {yearStart, monthEnd}});

    SalesQueryInput orders;
    orders.phone = u"(000)000-0002"_s;
    orders.from = history.last;
    orders.to = history.last;
    time(db, engine,
         {u"Estado de Ordenes, a customer's day (customer and first page)"_s,
          [&] {
              const SalesQueryResult r = salesfigures::customerOrders(db, orders);
              grid.setStatement(db, r.list.pages());
              grid.loadFirst();
          },
          u"SELECT * FROM DAT_FAC WHERE COD_CLT = 2 AND FCH_FAC = ?"_s,
          {history.last}});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InventoryHistory history;
    history.amounts = true;
    history.invoices = benchEnvInt("QUENDRA_BENCH_INVOICES", int(history.invoices));
    history.lines = benchEnvInt("QUENDRA_BENCH_LINES", int(history.lines));
    history.days = benchEnvInt("QUENDRA_BENCH_DAYS", history.days);
    std::printf("sales queries bench: %lld invoices, %lld invoice lines over %d days\n",
                static_cast<long long>(history.invoices), static_cast<long long>(history.lines),
                history.days);
    forEachBenchEngine(u"bench_sales_queries_"_s,
                       [&](const QSqlDatabase &db, const char *engine, bool reused) {
                           runOn(db, engine, history, reused);
                       });
    return 0;
}
