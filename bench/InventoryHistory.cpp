/*
 * Fills the database with synthetic sales history for the inventory benchmarks and times each
 * phase. The phases are products, daily invoices, invoice lines, daily closed counts with weekly
 * adjustments, and finally the stock summary built from all of it. Rows are multiplied out of the
 * BENCH_SEQ number table in single INSERT ... SELECT statements, with each value derived from the
 * row number by modulo. The stock triggers are dropped first, the summary's triggers are created
 * only after its rebuild, and statistics are refreshed at the end.
 */
#include "InventoryHistory.h"

#include "frame/Db.h"
#include "schema/StockSummary.h"
#include "schema/StockTriggers.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;

void say(const char *engine, const QString &what, double ms)
{
    // Output is flushed after every line so that phase timings appear while a long generation is
    // still running.
    std::printf("%-8s %-64s %10.3f ms\n", engine, qPrintable(what), ms);
    std::fflush(stdout);
}

namespace {

// A table of the whole numbers 1 .. 1024 to multiply rows from.
void fillNumbers(const QSqlDatabase &db)
{
    // Each pass copies the table shifted by its current size: {1} becomes {1,2}, then {1..4}.
    // After the pass with have = 512 the table holds 1..1024, which takes ten inserts in all.
    run(db, u"CREATE TABLE BENCH_SEQ (N INT PRIMARY KEY)"_s);
    run(db, u"INSERT INTO BENCH_SEQ (N) VALUES (1)"_s);
    for (int have = 1; have < 1024; have *= 2)
        run(db, u"INSERT INTO BENCH_SEQ (N) SELECT N + ? FROM BENCH_SEQ"_s, {have});
}

// 1 .. n as the product A.N + (B.N - 1) * 1024 of two BENCH_SEQ rows.
const QString kUpTo =
    u" FROM BENCH_SEQ A CROSS JOIN BENCH_SEQ B WHERE A.N + (B.N - 1) * 1024 <= ?"_s;

// Money of the amounts option. An invoice's total is 100.00 to 1 325.00 with
// its tax inside; one in four is paid by card, the others in cash with change.
const QString kInvoiceAmountColumns =
    u", COD_MND, TUS_FAC, TEU_FAC, STOT_FAC, IMP2_FAC, TOT_FAC, PEF_FAC, PTR_FAC, TDV_FAC"_s;
// The total equals subtotal plus tax on every row: A.N = 3 gives 175 + 26.50 = 201.50. Since 3 is
// not a multiple of four, cash paid is 290 and change is 88.50, which is 290 - 201.50. Every
// fourth row is paid by card for the exact total, with no cash or change.
const QString kInvoiceAmounts =
    u", If(A.N % 40 = 0, 2, If(A.N % 97 = 0, 3, 1)), 58.5, 63.25,"
    " 100 + (A.N % 50) * 25, 15.25 + (A.N % 50) * 3.75, 115.25 + (A.N % 50) * 28.75,"
    " If(A.N % 4 = 0, 0, 200 + (A.N % 50) * 30), If(A.N % 4 = 0, 115.25 + (A.N % 50) * 28.75, 0),"
    " If(A.N % 4 = 0, 0, 84.75 + (A.N % 50) * 1.25)"_s;
// A line's price is 25.50 to 122.50, its value the quantity times it.
const QString kLineAmounts =
    u", 25.5 + ((DAT_FAC.ID_FAC * 7 + S.N * 13) % 98), (1 + (DAT_FAC.ID_FAC + S.N) % 3) *"
    " (25.5 + ((DAT_FAC.ID_FAC * 7 + S.N * 13) % 98))"_s;

} // namespace

void InventoryHistory::generate(const QSqlDatabase &db, const char *engine) const
{
    QElapsedTimer timer;
    timer.start();
    const schema::StockTriggers triggers(engineOf(db));
    for (const QString &sql : triggers.drop())
        run(db, sql);
    fillNumbers(db);
    run(db, u"INSERT INTO DAT_PPP (NOM_PPP, APL_PPP, DDT_PPP, DSC_PPP, COD_EDM)"
            " VALUES ('BENCH', 1, 0, '', 0)"_s);
    run(db, u"INSERT INTO DAT_PPS (ID_PPS, COD_PPP, NOM_PPS, DDT_PPS, PRC_PPS, PPD_PPS, APL_PPS,"
            " DSC_PPS, COD_EDM) VALUES (1, 1, 'BENCH', 0, 0, 0, 1, '', 0)"_s);
    // Every tenth product is not listed, so the count skips it.
    run(db,
        u"INSERT INTO DAT_PDT (COD_PPP, COD_PPS, NOM_PDT, COD_UND, APL_PDT, PRC_PDT, BLI_PDT,"
        " BLM_PDT, VEX_PDT, DSC_PDT, COD_EDM)"
        " SELECT 1, 1, CONCAT('PRODUCTO ', A.N + (B.N - 1) * 1024), 1,"
        " If((A.N + (B.N - 1) * 1024) % 10 = 0, 0, 1), 100, 500, 0, 0, '', 0"_s +
            kUpTo,
        {products});
    // Product ids are assumed contiguous from this minimum, because lines and adjustments pick
    // firstProduct + k % products.
    const int firstProduct = scalar(db, u"SELECT MIN(ID_PDT) FROM DAT_PDT"_s).toInt();

    // Integer division truncates, with a floor of 1: 100000 invoices over 365 days give 273 a day,
    // 99645 in all, which is the figure reported below. Day d is dated last - (days - 1 - d), so
    // the final day generated is `last`.
    const int perDay = int(std::max<qint64>(1, invoices / days));
    for (int d = 0; d < days; ++d) {
        Transaction tx(db);
        // One invoice in fifty is voided; two shifts a day.
        run(db,
            u"INSERT INTO DAT_FAC (FCH_FAC, COD_TRN, COD_CJA, EST_FAC"_s +
                (amounts ? kInvoiceAmountColumns : QString()) +
                u") SELECT ?, 1 + A.N % 2, 1, If(A.N % 50 = 0, 'AN', 'FC')"_s +
                (amounts ? kInvoiceAmounts : QString()) + kUpTo,
            {last.addDays(d - days + 1), perDay});
        tx.commit();
    }
    say(engine, u"generate: products and %1 invoices"_s.arg(qint64(perDay) * days),
        double(timer.elapsed()));

    timer.restart();
    // `base` lines per invoice, one more on `extra` invoices out of three.
    const double perInvoice = double(lines) / double(qint64(perDay) * days);
    const int base = std::max(1, int(perInvoice));
    // For example, 250000 lines over 100000 invoices gives 2.5, so base is 2 and extra is int(1.5
    // + 0.5) = 2. Invoices with ID_FAC % 3 below 2 then get three lines, and the rest get two.
    const int extra = std::clamp(int((perInvoice - base) * 3 + 0.5), 0, 3);
    const int maxInvoice = scalar(db, u"SELECT MAX(ID_FAC) FROM DAT_FAC"_s).toInt();
    constexpr int Chunk = 50000;
    // Invoice ids are processed in ranges (from, from + 50000], so each transaction inserts lines
    // for at most 50000 invoices.
    for (int from = 0; from < maxInvoice; from += Chunk) {
        Transaction tx(db);
        run(db,
            u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, CTD_FAC"_s +
                (amounts ? u", PRE_FAC, VAL_FAC"_s : QString()) +
                u") SELECT DAT_FAC.ID_FAC, ? + (DAT_FAC.ID_FAC * 7 + S.N * 13) % ?,"
                " 1 + (DAT_FAC.ID_FAC + S.N) % 3"_s +
                (amounts ? kLineAmounts : QString()) +
                u" FROM DAT_FAC CROSS JOIN BENCH_SEQ S"
                " WHERE S.N <= ? + If(DAT_FAC.ID_FAC % 3 < ?, 1, 0) AND DAT_FAC.ID_FAC > ?"
                " AND DAT_FAC.ID_FAC <= ?"_s,
            {firstProduct, products, base, extra, from, from + Chunk});
        tx.commit();
    }
    say(engine,
        u"generate: %1 invoice lines"_s.arg(
            scalar(db, u"SELECT COUNT(*) FROM FAC_DTA"_s).toLongLong()),
        double(timer.elapsed()));

    timer.restart();
    // A closed count per day (shift 1) with every listed product, and a
    // weekly adjustment of twenty products.
    for (int d = 0; d < days; ++d) {
        Transaction tx(db);
        const QDate day = last.addDays(d - days + 1);
        const qint64 count = insertedId(run(db,
                                            u"INSERT INTO DAT_ICT (FCH_ICT, COD_TRN, EST_ICT,"
                                            " COD_USR1, COD_USR2, COD_EDM)"
                                            " VALUES (?, 1, 'CE', 1, 0, 0)"_s,
                                            {day}));
        // One count line is inserted per listed product; products with APL_PDT = 0, every tenth
        // one, get none.
        run(db,
            u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT,"
            " CDR_ICT, COD_USR1, COD_USR2, COD_EDM)"
            " SELECT ?, ID_PDT, 0, 0, ID_PDT % 3, ID_PDT % 2, 0, 1, 0, 0 FROM DAT_PDT"
            " WHERE APL_PDT = 1"_s,
            {count});
        // Days 0, 7, 14 and so on get an adjustment that removes one unit from each of twenty
        // products, spread across products by N * 37 + d modulo the product count.
        if (d % 7 == 0) {
            const qint64 adjustment =
                insertedId(run(db,
                               u"INSERT INTO DAT_ACT (FCH_ACT, COD_TRN, COD_USR1, COD_USR2)"
                               " VALUES (?, 1, 1, 0)"_s,
                               {day}));
            run(db,
                u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT, OBS_ACT, COD_USR1, COD_USR2)"
                " SELECT ?, ? + (N * 37 + ?) % ?, -1, 'BENCH', 1, 0 FROM BENCH_SEQ"
                " WHERE N <= 20"_s,
                {adjustment, firstProduct, d, products});
        }
        tx.commit();
    }
    say(engine,
        u"generate: %1 count lines, adjustments"_s.arg(
            scalar(db, u"SELECT COUNT(*) FROM ICT_DTA"_s).toLongLong()),
        double(timer.elapsed()));

    // What quendra-db init does for a database of the version before the summary.
    timer.restart();
    {
        Transaction tx(db);
        // The summary is rebuilt from the finished history in one transaction, and its triggers
        // are created only afterwards.
        schema::StockSummary::rebuild(db);
        tx.commit();
    }
    schema::StockSummary::createTriggers(db);
    say(engine,
        u"build the stock summary from the history (%1 rows)"_s.arg(
            scalar(db, u"SELECT COUNT(*) FROM PDT_MOV"_s).toLongLong()),
        double(timer.elapsed()));
    // Statistics are refreshed so that later timed queries are planned against the generated table
    // sizes.
    if (isSqlite(db))
        run(db, u"ANALYZE"_s);
    else
        run(db, u"ANALYZE TABLE DAT_PDT, DAT_FAC, FAC_DTA, DAT_ICT, ICT_DTA, DAT_ACT, ACT_DTA,"
                " PDT_MOV"_s);
}
