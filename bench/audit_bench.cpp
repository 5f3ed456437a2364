// Times the audit program's windows and reports over a large generated
// history, each beside its raw-SQL floor: the rows of the period read by the
// date index and nothing else. Sizes: QUENDRA_BENCH_INVOICES (1 500 000
// invoices, about 6.7 lines each: 10 million lines) over QUENDRA_BENCH_DAYS
// (1826, five years); MariaDB gets QUENDRA_BENCH_MARIADB_INVOICES (150 000).
// QUENDRA_BENCH_SQLITE_FILE keeps the generated SQLite file for the next run.
#include "analysis/DeliveryClasses.h"
#include "analysis/SalesAnalysis.h"
#include "audit/AuditMainWindow.h"
#include "frame/Clock.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "frame/widgets/PagedQueryModel.h"
#include "periodreports/PeriodStatementWindow.h"
#include "periodreports/StockOnDateWindow.h"
#include "queries/FilterQueryWindow.h"
#include "schema/Initializer.h"
#include "schema/Migrations.h"
#include "schema/StockSummary.h"
#include "schema/StockTriggers.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Sizes and dates of the generated audit history. main overrides invoices and days from the
// environment; products, customers and last stay as given here.
struct History
{
    // This is a target, not an exact count. generate makes invoices / days a day, so 1 500 000
    // over 1826 days gives 821 a day and 1 499 146 invoices in all.
    qint64 invoices = 1500000;
    int days = 1826;
    int products = 300;
    int customers = 2000;
    // runOn fixes the clock to this day and ends both benchmark periods on it.
    QDate last = QDate(2014, 12, 31);
    // Chosen so that first()..last holds exactly `days` dates: with 1826 days it is
    // last.addDays(-1825).
    QDate first() const { return last.addDays(1 - days); }
};

// Installed by main for the whole run. It keeps each message text in shown and answers true for
// every kind.
struct Quiet : Messages::Responder
{
    QStringList shown;
    bool respond(Messages::Kind, const QString &text) override
    {
        shown << text;
        return true;
    }
};

// An unset, non-numeric, zero or negative value gives fallback. For example, QUENDRA_BENCH_DAYS=0
// keeps 1826.
int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// The name is padded to 8 and the label to 66 so figures line up in columns. The flush makes each
// figure appear as soon as it is measured, even when stdout is piped.
void say(const char *engine, const QString &what, double ms)
{
    std::printf("%-8s %-66s %10.1f ms\n", engine, qPrintable(what), ms);
    std::fflush(stdout);
}

// Returns the fastest of n runs in milliseconds, taken from the nanosecond timer. With n <= 0 the
// loop never runs and -1 is returned.
double bestOf(int n, const std::function<void()> &once)
{
    double best = -1;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        once();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // The -1 sentinel makes the first round's time the starting best.
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// Every row and value of a statement read as a report reads it.
qint64 readAll(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(db, sql, binds);
    qint64 rows = 0;
    // The column count is read once, so every value of every row is fetched and not just the
    // cursor moved.
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c);
        ++rows;
    }
    return rows;
}

// Prints the time of one generating statement in seconds, indented under the engine name, beside
// say's aligned figures.
void step(const char *engine, const char *what, const QSqlDatabase &db, const QString &sql,
          const QVariantList &binds = {})
{
    QElapsedTimer t;
    t.start();
    run(db, sql, binds);
    std::printf("%-8s   generated %s in %.1f s\n", engine, what, double(t.elapsed()) / 1000.0);
    std::fflush(stdout);
}

void generate(const QSqlDatabase &db, const char *engine, const History &h)
{
    // The stock triggers are dropped so the bulk inserts below do not maintain the stock summary
    // row by row. The end of this function recreates them and rebuilds the summary.
    schema::initialize(db, {false, u"bench-clave"_s});
    for (const QString &sql : schema::StockTriggers(engineOf(db)).drop())
        run(db, sql);
    // This is a number table. Starting from N = 1, each round inserts N + have, doubling the rows:
    // 2, 4, 8 … 2048 after have = 1024. Every per-day, per-invoice and master-data count below is
    // a slice of it, so none can exceed 2048.
    run(db, u"CREATE TABLE BENCH_SEQ (N INT PRIMARY KEY)"_s);
    run(db, u"INSERT INTO BENCH_SEQ (N) VALUES (1)"_s);
    for (int have = 1; have < 2048; have *= 2)
        run(db, u"INSERT INTO BENCH_SEQ (N) SELECT N + ? FROM BENCH_SEQ"_s, {have});
    // Holds one row per day: N runs from 0 and D from first(). The rows are inserted one by one,
    // inside one transaction.
    run(db, u"CREATE TABLE BENCH_DAY (N INT PRIMARY KEY, D DATE)"_s);
    {
        Transaction tx(db);
        for (int d = 0; d < h.days; ++d)
            run(db, u"INSERT INTO BENCH_DAY (N, D) VALUES (?, ?)"_s, {d, h.first().addDays(d)});
        tx.commit();
    }
    run(db,
        u"INSERT INTO DAT_TRN (NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM) VALUES"
        " ('TARDE', '15:00:00', '22:59:59', '', 0), ('NOCHE', '23:00:00', '06:59:59', '', 0)"_s);
    run(db, u"INSERT INTO DAT_PPP (NOM_PPP, APL_PPP, DDT_PPP, DSC_PPP, COD_EDM)"
            " VALUES ('BENCH', 1, 0, '', 0)"_s);
    run(db, u"INSERT INTO DAT_PPS (ID_PPS, COD_PPP, NOM_PPS, DDT_PPS, PRC_PPS, PPD_PPS, APL_PPS,"
            " DSC_PPS, COD_EDM) SELECT 1, MIN(ID_PPP), 'BENCH', 0, 0, 0, 1, '', 0 FROM DAT_PPP"_s);
    run(db,
        u"INSERT INTO DAT_UND (NOM_UND, SBL_UND, DSC_UND, COD_EDM) VALUES ('UNIDAD', 'UND', '', 0)"_s);
    // Products 1..h.products, each with code P<N>. All of them use the lowest family and unit ids.
    run(db,
        u"INSERT INTO DAT_PDT (COD_PPP, COD_PPS, NOM_PDT, COD_UND, APL_PDT, PRC_PDT, BLI_PDT,"
        " BLM_PDT, VEX_PDT, DSC_PDT, COD_EDM, IDN_PDT, COD_ZDC)"
        " SELECT (SELECT MIN(ID_PPP) FROM DAT_PPP), 1, CONCAT('PRODUCTO ', N),"
        " (SELECT MIN(ID_UND) FROM DAT_UND), 1, 100, 100000, 0, 0, '', 0, CONCAT('P', N), 0"
        " FROM BENCH_SEQ WHERE N <= ?"_s,
        {h.products});
    run(db, u"INSERT INTO DAT_SCT (NOM_SCT, COD_DST, DSC_SCT, COD_EDM)"
            " SELECT CONCAT('SECTOR ', N), 1 + N % 2, '', 0 FROM BENCH_SEQ WHERE N <= 10"_s);
    // Customers 1..h.customers, spread over the ten sectors by N % 10.
    run(db,
        u"INSERT INTO DAT_CLT (NOM_CLT, DCL_CLT, FNAC_CLT, NCTP_CLT, COD_SCT, COD_PCT, SUB_CLT,"
        " DIR_CLT, TL1_CLT, EML_CLT, IMP_CLT, EP1_CLT, EP2_CLT, COD_EDM)"
        " SELECT CONCAT('CLIENTE ', N), '', '  /  ', 1, 1 + N % 10, 2, 0, '', CONCAT('T', N), '',"
        " 1, 1, 1, 0 FROM BENCH_SEQ WHERE N <= ?"_s,
        {h.customers});
    run(db, u"INSERT INTO DAT_DVY (NOM_DVY, NDI_DVY, APL_DVY, COD_EDM)"
            " SELECT CONCAT('DELIVERY ', N), CONCAT('D', N), 1, 0 FROM BENCH_SEQ WHERE N <= 10"_s);
    run(db, u"INSERT INTO DAT_MSS (NOM_MSS, APL_MSS, PDP_MSS, DSC_MSS, COD_EDM)"
            " SELECT CONCAT('MESA ', N), 1, 0, '', 0 FROM BENCH_SEQ WHERE N <= 30"_s);
    // Invoices per day, never below 1; the insert pairs every day with N 1..perDay. Local invoices
    // get tables 1..30 and delivery invoices get deliveries 1..10. Shifts are 1..3 by N % 3 and
    // customers are 3 + (N·31 + day) % (customers − 2), that is 3..2000. Every invoice carries the
    // same fixed amounts.
    const int perDay = int(std::max<qint64>(1, h.invoices / h.days));
    // Six in ten are local, the others delivery; one in a hundred is voided.
    step(engine, "invoices", db,
         u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, COD_MSS, COD_DVY, TDE_FAC, VDF_FAC, FCH_FAC,"
         " HRA_FAC, HRA2_FAC, COD_CLT, NOM_CLT, COD_CCMP, DCL_CLT, COD_SCLT, DIR_FAC, NCTP_CLT,"
         " COD_NCCL, STOT_FAC, DES_FAC, IMP_FAC, IMP2_FAC, PMT1_FAC, PMT12_FAC, PMT2_FAC,"
         " PMT22_FAC, COD_MND, TOT_FAC, PEF_FAC, PTR_FAC, NTR_FAC, FTR_FAC, TDV_FAC, EST_FAC,"
         " COD_TRN, COD_CJA, COD_USR1, COD_USR2, COD_EDM, COD_CAMARERO)"
         " SELECT NULL, CASE WHEN S.N % 5 < 3 THEN 1 ELSE 2 END,"
         " CASE WHEN S.N % 5 < 3 THEN 1 + S.N % 30 ELSE 0 END,"
         " CASE WHEN S.N % 5 < 3 THEN 0 ELSE 1 + S.N % 10 END, 5 + (S.N * 7 + D.N) % 90, 0,"
         " D.D, '08:00:00', '08:30:00', 3 + (S.N * 31 + D.N) % ?, '', 0, '', 1, '', 1,"
         " 0, 500, 0, 18, 90, 10, 50, 0, 0, 1, 640, 640, 0, '', '', 0,"
         " CASE WHEN S.N % 100 = 7 THEN 'AN' ELSE 'FC' END, 1 + S.N % 3, 1, 1, 0, 0, 0"
         " FROM BENCH_DAY D CROSS JOIN BENCH_SEQ S WHERE S.N <= ?"_s,
         {h.customers - 2, perDay});
    // A single receipt-number sequence. The next step gives each invoice one receipt row whose
    // ID_NCCL equals the invoice id.
    step(engine, "receipt numbers", db,
         u"INSERT INTO DAT_NCF (INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM)"
         " VALUES ('A010010010100000001', 1, 2000000, 0, 100, 0)"_s);
    step(engine, "receipt number rows", db,
         u"INSERT INTO NCF_CTL (ID_NCCL, COD_NCF, NCF_NCF, USD_NCF, COD_EDM)"
         " SELECT ID_FAC, (SELECT MIN(ID_NCF) FROM DAT_NCF), CONCAT('A0100100101', ID_FAC), 1, 0"
         " FROM DAT_FAC"_s);
    // Each invoice points at the receipt row that was given its own id just above.
    run(db, u"UPDATE DAT_FAC SET COD_NCCL = ID_FAC"_s);
    // Invoices whose id is divisible by 3 get 8 lines, the rest get 6: about 6.67 each, or roughly
    // 10 million lines for 1 499 146 invoices. Quantity is 1..3 with value 100 times it, and the
    // product is the lowest id plus (ID_FAC·7 + N·13) % products.
    step(engine, "invoice lines", db,
         u"INSERT INTO FAC_DTA (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT,"
         " COD_CMT, EDP_FAC, EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, COD_EDM, COD_ZDC)"
         " SELECT F.ID_FAC, 1 + S.N % 3, (SELECT MIN(ID_PDT) FROM DAT_PDT) + (F.ID_FAC * 7 + S.N"
         " * 13) % ?, 'PRODUCTO', 100, 100 * (1 + S.N % 3), '', 0, 0, 0, 0, 1, 0, 0, 0"
         " FROM DAT_FAC F CROSS JOIN BENCH_SEQ S"
         " WHERE S.N <= CASE WHEN F.ID_FAC % 3 = 0 THEN 8 ELSE 6 END"_s,
         {h.products});
    // Three closed cash counts a day, one for each of shifts 1..3, all on register 1.
    step(engine, "cash counts", db,
         u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, MTE_CDE, MPG_CDE, MTT_CDE, BEF_FAC,"
         " BTR_FAC, NPE_FAC, VPE_FAC, NDC_FAC, VDC_FAC, COD_USR1, COD_USR2, EST_CDE, COD_EDM)"
         " SELECT D.D, S.N, 1, 50000, 100, 9000, 49000, 9000, 3, 300, 1, 640, 1, 0, 1, 0"
         " FROM BENCH_DAY D CROSS JOIN BENCH_SEQ S WHERE S.N <= 3"_s);
    // Two cancelled accounts a day, on every day of the history.
    step(engine, "cancellations", db,
         u"INSERT INTO FAC_CLD (COD_USR, FCH_FAC, HRA_FAC, COD_TFC, COD_MSS, COD_CTA, COD_DVY,"
         " COD_CLT, COD_CCMP, COD_SCLT, TOT_FAC) SELECT 1, D.D, '10:00:00', 1, 1, 0, 0, 1, 0, 1,"
         " 300 FROM BENCH_DAY D CROSS JOIN BENCH_SEQ S WHERE S.N <= 2"_s);
    // A removed-line log row for one invoice in 97, dated on that invoice's date.
    step(engine, "removed lines", db,
         u"INSERT INTO FAC_DTA2 (COD_FAC, COD_TIP, COD_TRN, COD_CJA, FCH_FAC, HRA_FAC, CTD_FAC,"
         " COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, COD_USR1,"
         " COD_USR2, COD_EDM) SELECT ID_FAC, 1, 0, 0, FCH_FAC, '09:00:00', 1,"
         " (SELECT MIN(ID_PDT) FROM DAT_PDT), 'PRODUCTO', 100, 100, '', 0, 0, 0, 1, 1, 0"
         " FROM DAT_FAC WHERE ID_FAC % 97 = 0"_s);
    // One complaint a day, from customers 3..102 by day number.
    step(engine, "complaints", db,
         u"INSERT INTO DAT_RDQ (FCH_RDQ, COD_CLT, DSC_RDQ, COD_USR1, COD_USR2, COD_EDM)"
         " SELECT D, 3 + N % 100, 'QUEJA', 0, 0, 0 FROM BENCH_DAY"_s);
    // One closed count a day. The next step gives each count a line for every product whose id is
    // divisible by 6.
    step(engine, "counts", db,
         u"INSERT INTO DAT_ICT (FCH_ICT, COD_TRN, EST_ICT, COD_USR1, COD_USR2, COD_EDM)"
         " SELECT D, 1, 'CE', 1, 0, 0 FROM BENCH_DAY"_s);
    step(engine, "count lines", db,
         u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT, CDR_ICT,"
         " COD_USR1, COD_USR2, COD_EDM) SELECT I.ID_ICT, P.ID_PDT, 100, 0, 10, 1, 90, 1, 0, 0"
         " FROM DAT_ICT I CROSS JOIN DAT_PDT P WHERE P.ID_PDT % 6 = 0"_s);
    // Stock adjustments fall on days 0, 7, 14 and so on. Each gets one line of −1 on the lowest
    // product, and a cash adjustment of 25 is made on the same days.
    step(engine, "adjustments", db,
         u"INSERT INTO DAT_ACT (FCH_ACT, COD_TRN, COD_USR1, COD_USR2)"
         " SELECT D, 1, 1, 0 FROM BENCH_DAY WHERE N % 7 = 0"_s);
    run(db, u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT, OBS_ACT, COD_USR1, COD_USR2)"
            " SELECT ID_ACT, (SELECT MIN(ID_PDT) FROM DAT_PDT), -1, 'AJUSTE', 1, 0 FROM DAT_ACT"_s);
    run(db, u"INSERT INTO DAT_ACE (FCH_ACE, COD_TRN, MNT_ACE, OBS_ACE, COD_USR1, COD_USR2)"
            " SELECT D, 1, 25, 'AJUSTE', 1, 0 FROM BENCH_DAY WHERE N % 7 = 0"_s);
    QElapsedTimer t;
    t.start();
    // The timer covers both recreating the dropped triggers and rebuilding the summary from every
    // generated row in one transaction.
    schema::StockSummary::createTriggers(db);
    {
        Transaction tx(db);
        schema::StockSummary::rebuild(db);
        tx.commit();
    }
    std::printf("%-8s   built the stock summary in %.1f s\n", engine, double(t.elapsed()) / 1000.0);
    // Gives SQLite's planner statistics over the freshly loaded tables.
    if (isSqlite(db))
        run(db, u"ANALYZE"_s);
    // Created last. main treats a kept SQLite file as complete only when this table exists, so a
    // generation that stopped earlier is not taken as finished.
    run(db, u"CREATE TABLE BENCH_DONE (N INT)"_s);
}

// The floor of a report over a period: the dates of its rows, read by the date index.
double floorOf(const QSqlDatabase &db, const QString &table, const QString &date, const Period &p)
{
    // The floor reads nothing but the date column within the range. For DAT_FAC.FCH_FAC that is
    // SELECT DAT_FAC.FCH_FAC FROM DAT_FAC WHERE it lies between the period's bounds.
    return bestOf(3, [&] {
        readAll(db,
                u"SELECT "_s + date + u" FROM "_s + table + u" WHERE "_s + date + u" >= ? AND "_s +
                    date + u" <= ?"_s,
                {p.first, p.last});
    });
}

void filterWindows(AuditMainWindow &main, const char *engine, const QList<Period> &periods)
{
    using namespace filterwindows;
    // Each entry is a function returning a window definition. It is called again inside the timed
    // lambda, so every round builds its window from a fresh definition.
    for (FilterWindowDef (*define)() :
         {invoiceHistory, invoiceSummary, voidedInvoices, cancelledAccounts, removedProducts,
          complaints, cashCounts, deliveryOrders, receiptInvoices}) {
        const FilterWindowDef s = define();
        FilterQueryWindow *w = nullptr;
        // Each round deletes the previous window (nullptr in the first round) before building a
        // new one. The window left after the third round is the one the periods then use.
        say(engine, s.caption + u": open, first screen"_s, bestOf(3, [&] {
                delete w;
                w = new FilterQueryWindow(main, define());
            }));
        // The code selects this last entry of the filter combo and then sets both date edits to
        // the period.
        const int range = w->cbxFiltro()->count() - 1;
        for (const Period &p : periods) {
            // A month period has at most 31 days. With the default last of 31 December, the year
            // period runs 365 days, well past 40.
            const QString span = p.days() > 40 ? u"year"_s : u"month"_s;
            w->cbxFiltro()->setCurrentIndex(range);
            w->showChosenFilter();
            w->dtpBuscar1()->setDate(p.first);
            w->dtpBuscar2()->setDate(p.last);
            say(engine, u"  %1: filter, first screen"_s.arg(span), bestOf(3, [&] { w->filter(); }));
            qint64 rows = 0;
            // The detail statement is taken after filter() has applied the dates. rows keeps the
            // count from the final round for the floor's label.
            const auditsql::Statement detail = w->detailReportStatement();
            say(engine, u"  %1: report rows read"_s.arg(span),
                bestOf(3, [&] { rows = readAll(main.database(), detail.sql, detail.binds); }));
            // A summary report is timed only for definitions that name a summaryFrom.
            if (!s.summaryFrom.isEmpty()) {
                const auditsql::Statement summary = w->summaryStatement();
                say(engine, u"  %1: summary report rows read"_s.arg(span),
                    bestOf(3, [&] { readAll(main.database(), summary.sql, summary.binds); }));
            }
            // The table is the text before the first dot, e.g. DAT_FAC from DAT_FAC.FCH_FAC.
            const QString table = s.dateColumn.section(u'.', 0, 0);
            say(engine, u"  %1: floor, %2 rows' dates by index"_s.arg(span).arg(rows),
                floorOf(main.database(), table, s.dateColumn, p));
        }
        delete w;
    }
}

void periodWindows(AuditMainWindow &main, const char *engine, const QList<Period> &periods)
{
    using namespace periodwindows;
    for (PeriodStatementDef (*define)() : {dailySales, inventoryOutput, invoiceSurcharges,
                                           salesPerTable, cashAdjustments, shiftAdjustments}) {
        PeriodStatementWindow *w = nullptr;
        say(engine, define().options.caption + u": open, first screen"_s, bestOf(3, [&] {
                delete w;
                w = new PeriodStatementWindow(main, define());
            }));
        for (const Period &p : periods) {
            const QString span = p.days() > 40 ? u"year"_s : u"month"_s;
            w->dtpFechaIni()->setDate(p.first);
            w->dtpFechaFin()->setDate(p.last);
            say(engine, u"  %1: filter, first screen"_s.arg(span), bestOf(3, [&] { w->filter(); }));
            // Each timed round reads the detail view and then every other view of the definition
            // to the last row. Each view's statement for the period is wrapped by
            // PageStatement::all.
            say(engine, u"  %1: report rows read, every view"_s.arg(span), bestOf(3, [&] {
                    const auto all = [&](const PeriodStatementDef::View &v) {
                        const auditsql::Statement s = v.statement(p);
                        const PageStatement::Statement a =
                            PageStatement(s.sql, s.binds, s.order).all();
                        readAll(main.database(), a.sql, a.binds);
                    };
                    all(w->definition().detail);
                    for (const auto &v : w->definition().otherViews)
                        all(v);
                }));
        }
        delete w;
    }
    // This floor is shared by all period windows. It reads the quantities of valid ('FC')
    // invoices' lines, picked by invoice date.
    for (const Period &p : periods) {
        const QString span = p.days() > 40 ? u"year"_s : u"month"_s;
        say(engine, u"Floor, %1: valid invoice lines' quantities by date"_s.arg(span),
            bestOf(3, [&] {
                readAll(main.database(),
                        u"SELECT FAC_DTA.CTD_FAC FROM DAT_FAC INNER JOIN FAC_DTA ON"
                        " FAC_DTA.COD_FAC = DAT_FAC.ID_FAC WHERE DAT_FAC.EST_FAC = 'FC'"
                        " AND DAT_FAC.FCH_FAC >= ? AND DAT_FAC.FCH_FAC <= ?"_s,
                        {p.first, p.last});
            }));
    }
}

void analyses(AuditMainWindow &main, const char *engine, const QList<Period> &periods,
              const QDate &last)
{
    // Both analyses are measured against one floor: counting the period's valid invoices by date.
    for (const Period &p : periods) {
        const QString span = p.days() > 40 ? u"year"_s : u"month"_s;
        say(engine, u"Sales analysis, %1"_s.arg(span),
            bestOf(3, [&] { SalesAnalysis::compute(main.database(), p); }));
        say(engine, u"Delivery-time classes, %1"_s.arg(span),
            bestOf(3, [&] { DeliveryClasses::summary(main.database(), p); }));
        say(engine, u"  floor: valid invoices of the %1 counted by date"_s.arg(span),
            bestOf(3, [&] {
                scalar(main.database(),
                       u"SELECT COUNT(*) FROM DAT_FAC WHERE EST_FAC = 'FC' AND FCH_FAC >= ?"
                       " AND FCH_FAC <= ?"_s,
                       {p.first, p.last});
            }));
    }
    // Stock of every product on the history's last day. Its floor is reading each product's
    // opening balance.
    say(engine, u"Stock on a date (every product)"_s,
        bestOf(3, [&] { StockOnDateWindow::stockRows(main.database(), last); }));
    say(engine, u"  floor: every product's opening balance"_s,
        bestOf(3, [&] { readAll(main.database(), u"SELECT ID_PDT, BLI_PDT FROM DAT_PDT"_s, {}); }));
}

// Whole reports to PDF: the summaries, whose pages do not grow with the period.
void printed(AuditMainWindow &main, const char *engine, const QList<Period> &periods)
{
    // One invoice-history window serves both periods. Each round selects the last filter entry,
    // the period and the first ordering, then generates the report, which the context sends to
    // pdfFolder without preview.
    auto *w = new FilterQueryWindow(main, filterwindows::invoiceHistory());
    for (const Period &p : periods) {
        const QString span = p.days() > 40 ? u"year"_s : u"month"_s;
        w->cbxFiltro()->setCurrentIndex(w->cbxFiltro()->count() - 1);
        w->showChosenFilter();
        w->dtpBuscar1()->setDate(p.first);
        w->dtpBuscar2()->setDate(p.last);
        w->cbxOrganizar()->setCurrentIndex(0);
        say(engine, u"Invoice history summary report to PDF, %1"_s.arg(span),
            bestOf(3, [&] { w->generateReport(); }));
    }
    delete w;
}

void runOn(const QSqlDatabase &db, const char *engine, const History &h, bool generated,
           const QString &wdir)
{
    // A reused database skips generation; the row counts below are printed either way.
    if (!generated)
        generate(db, engine, h);
    std::printf("%-8s history: %lld invoices, %lld invoice lines\n", engine,
                scalar(db, u"SELECT COUNT(*) FROM DAT_FAC"_s).toLongLong(),
                scalar(db, u"SELECT COUNT(*) FROM FAC_DTA"_s).toLongLong());
    // Anything that reads Clock sees noon on the history's last day.
    Clock::setFixed(QDateTime(h.last, QTime(12, 0)));
    AppContext context;
    context.wdir = wdir;
    context.db = db;
    // With preview off, generated reports are written under wdir/pdf.
    context.settings.preview = false;
    context.settings.pdfFolder = wdir + u"/pdf"_s;
    AuditMainWindow main;
    main.startUpWith(context);
    // The month runs from the first of last's month and the year from January 1, both ending on
    // last. With 2014-12-31 that gives December 1–31 and January 1–December 31.
    const QList<Period> periods = {Period{QDate(h.last.year(), h.last.month(), 1), h.last},
                                   Period{QDate(h.last.year(), 1, 1), h.last}};
    filterWindows(main, engine, periods);
    periodWindows(main, engine, periods);
    analyses(main, engine, periods, h.last);
    printed(main, engine, periods);
    main.setTerminateHandler([] {});
}

// Builds a temporary program folder and copies every .rav report from QUENDRA_REPORTS_SOURCE_DIR
// into its Datos/Reportes. The returned path becomes wdir and is valid only while dir lives.
QString programFolder(const QTemporaryDir &dir)
{
    QDir(dir.path()).mkpath(u"Datos/Reportes"_s);
    const QDir source(QString::fromUtf8(QUENDRA_REPORTS_SOURCE_DIR));
    for (const QString &name : source.entryList({u"*.rav"_s}, QDir::Files))
        QFile::copy(source.filePath(name), dir.path() + u"/Datos/Reportes/"_s + name);
    return dir.path();
}

void benchMariaDb(const History &h, const QString &wdir)
{
    // A port of 0, whether unset or not numeric, skips the MariaDB run.
    const int port = qEnvironmentVariableIntValue("QUENDRA_TEST_MARIADB_PORT");
    if (port == 0) {
        std::printf("mariadb  skipped (QUENDRA_TEST_MARIADB_PORT unset)\n");
        return;
    }
    InstallSettings settings;
    settings.driver = u"mariadb"_s;
    settings.host = qEnvironmentVariable("QUENDRA_TEST_MARIADB_HOST", u"127.0.0.1"_s);
    settings.port = port;
    settings.user = qEnvironmentVariable("QUENDRA_TEST_MARIADB_USER", u"usuarios"_s);
    settings.password = qEnvironmentVariable("QUENDRA_TEST_MARIADB_PASSWORD", u"wxyz.8675"_s);
    // A fresh name of the form bench_aud_ plus 12 hex digits of a new UUID, made only of letters
    // and digits, is why the CREATE and DROP statements use it unquoted.
    const QString name = u"bench_aud_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    {
        // This connection names no database; it creates the bench database and later drops it. It
        // stays registered as bench_server so the DROP finds it by name.
        QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"bench_server"_s);
        server.setHostName(settings.host);
        server.setPort(settings.port);
        server.setUserName(settings.user);
        server.setPassword(settings.password);
        if (!server.open()) {
            std::printf("mariadb  unreachable: %s\n", qPrintable(server.lastError().text()));
            return;
        }
        run(server, u"CREATE DATABASE "_s + name); // a generated plain name
    }
    try {
        QSqlDatabase db = openSharedDatabase(u"bench_mariadb"_s, settings, QString(), name);
        // Always false here, so every run generates its history into the newly created database.
        runOn(db, "mariadb", h, false, wdir);
    } catch (const DbError &e) {
        std::printf("mariadb  failed: %s\n%s\n", qPrintable(e.userText()),
                    qPrintable(e.statement()));
    }
    // Reached after both success and a caught DbError, so the created database is dropped in
    // either case.
    run(QSqlDatabase::database(u"bench_server"_s), u"DROP DATABASE "_s + name);
}

} // namespace

int main(int argc, char **argv)
{
    // A QApplication and not a core one, because the benchmark builds real windows.
    QApplication app(argc, argv);
    Quiet quiet;
    Messages::setResponder(&quiet);
    History h;
    // QUENDRA_BENCH_INVOICES is read as an int and cast back to the 64-bit field.
    h.invoices = envInt("QUENDRA_BENCH_INVOICES", int(h.invoices));
    h.days = envInt("QUENDRA_BENCH_DAYS", h.days);
    QTemporaryDir folder;
    const QString wdir = programFolder(folder);
    // Empty runs both engines; "sqlite" or "mariadb" runs only that one. Any other value runs
    // neither.
    const QString only = qEnvironmentVariable("QUENDRA_BENCH_ENGINES");
    if (only.isEmpty() || only == u"sqlite"_s) {
        QTemporaryDir dir;
        const QString kept = qEnvironmentVariable("QUENDRA_BENCH_SQLITE_FILE");
        // Without QUENDRA_BENCH_SQLITE_FILE, the file lives in dir and is removed when this block
        // ends.
        const QString path = kept.isEmpty() ? dir.filePath(u"bench.db"_s) : kept;
        try {
            QSqlDatabase db = openSqliteFile(u"bench_sqlite"_s, path, false);
            // A kept file that already holds BENCH_DONE skips generation.
            const bool reuse = schema::Migrations::tableExists(db, u"BENCH_DONE"_s);
            std::printf("audit bench: %lld invoices over %d days (sqlite)\n",
                        static_cast<long long>(h.invoices), h.days);
            runOn(db, "sqlite", h, reuse, wdir);
        } catch (const DbError &e) {
            std::printf("sqlite   failed: %s\n%s\n", qPrintable(e.userText()),
                        qPrintable(e.statement()));
        }
    }
    if (only.isEmpty() || only == u"mariadb"_s) {
        // A copy of the SQLite history with its own invoice count (default 150 000) over the same
        // days.
        History small = h;
        small.invoices = envInt("QUENDRA_BENCH_MARIADB_INVOICES", 150000);
        std::printf("audit bench: %lld invoices over %d days (mariadb)\n",
                    static_cast<long long>(small.invoices), small.days);
        benchMariaDb(small, wdir);
    }
    // The responder is removed before quiet goes out of scope.
    Messages::setResponder(nullptr);
    return 0;
}
