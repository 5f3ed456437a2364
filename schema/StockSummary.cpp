/*
 * Maintains PDT_MOV, a per-product and per-period summary of sales, entries, outputs, adjustments
 * and net, and MOV_PEN, counts of lines per table and header key. install creates both tables,
 * their indexes and the triggers. rebuild replaces both tables' contents with rows computed from
 * the history by StockSummarySql. differences and pendingDifferences compare the stored rows with
 * those computed rows and change nothing.
 */
#include "StockSummary.h"

#include "DdlRenderer.h"
#include "StockSummarySql.h"
#include "StockTriggers.h"
#include "Tables.h"
#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

void StockSummary::install(const QSqlDatabase &db)
{
    const DdlRenderer ddl(engineOf(db));
    // Both tables and their indexes are created before createTriggers, which runs last.
    for (const char *name : {"PDT_MOV", "MOV_PEN"}) {
        const TableDef *table = findTable(name);
        run(db, ddl.createTable(*table));
        for (const QString &sql : ddl.createIndexes(*table))
            run(db, sql);
    }
    createTriggers(db);
}

void StockSummary::createTriggers(const QSqlDatabase &db)
{
    for (const QString &sql : StockTriggers(engineOf(db)).create())
        run(db, sql);
}

void StockSummary::rebuild(const QSqlDatabase &db)
{
    const StockSummarySql sql(engineOf(db));
    // Each table is emptied before it is refilled, so stored rows with no history behind them do
    // not survive a rebuild.
    run(db, u"DELETE FROM PDT_MOV"_s);
    // EXT is derived rather than summed from history: 10 entered, 2 output, 3 sold and 1 adjusted
    // give 10 - 2 - 3 + 1 = 6.
    run(db, u"INSERT INTO PDT_MOV (COD_PDT, PER_MOV, FCH_MOV, VTA_MOV, ENT_MOV, SEP_MOV, AJT_MOV,"
            " EXT_MOV) SELECT COD_PDT, PER_MOV, FCH_MOV, VTA, ENT, SEP, AJT, ENT - SEP - VTA + AJT"
            " FROM ("_s +
                sql.expectedRows() + u") E"_s);
    run(db, u"DELETE FROM MOV_PEN"_s);
    run(db,
        u"INSERT INTO MOV_PEN (TBL_PEN, COD_PEN, CNT_PEN) "_s + StockSummarySql::expectedPending());
}

QList<StockSummaryDifference> StockSummary::differences(const QSqlDatabase &db)
{
    const StockSummarySql sql(engineOf(db));
    // Stored and expected side by side in one grouping; a side with no row sums to 0.
    QSqlQuery q =
        run(db, u"SELECT COD_PDT, PER_MOV, FCH_MOV, SUM(S_VTA), SUM(S_ENT), SUM(S_SEP), SUM(S_AJT),"
                " SUM(S_EXT), SUM(E_VTA), SUM(E_ENT), SUM(E_SEP), SUM(E_AJT) FROM ("
                "SELECT COD_PDT, PER_MOV, FCH_MOV, COALESCE(VTA_MOV, 0) AS S_VTA,"
                " COALESCE(ENT_MOV, 0) AS S_ENT, COALESCE(SEP_MOV, 0) AS S_SEP,"
                " COALESCE(AJT_MOV, 0) AS S_AJT, COALESCE(EXT_MOV, 0) AS S_EXT, 0 AS E_VTA,"
                " 0 AS E_ENT, 0 AS E_SEP, 0 AS E_AJT FROM PDT_MOV UNION ALL"
                " SELECT COD_PDT, PER_MOV, FCH_MOV, 0, 0, 0, 0, 0, VTA, ENT, SEP, AJT FROM ("_s +
                    sql.expectedRows() +
                    u") E) C GROUP BY COD_PDT, PER_MOV, FCH_MOV"
                    " HAVING SUM(S_VTA) <> SUM(E_VTA) OR SUM(S_ENT) <> SUM(E_ENT)"
                    " OR SUM(S_SEP) <> SUM(E_SEP) OR SUM(S_AJT) <> SUM(E_AJT)"
                    " OR SUM(S_EXT) <> SUM(E_ENT) - SUM(E_SEP) - SUM(E_VTA) + SUM(E_AJT)"
                    " ORDER BY COD_PDT, PER_MOV, FCH_MOV"_s);
    QList<StockSummaryDifference> out;
    while (q.next()) {
        StockSummaryDifference d;
        d.productId = q.value(0).toInt();
        d.level = q.value(1).toInt();
        d.start = q.value(2).toString();
        // Columns 3 to 7 hold the five stored sums and columns 8 to 11 the four expected ones, in
        // the order sales, entries, outputs, adjustments and then net for the stored side.
        for (int i = 0; i < 5; ++i)
            d.stored[i] = q.value(3 + i).toInt();
        for (int i = 0; i < 4; ++i)
            d.expected[i] = q.value(8 + i).toInt();
        // The expected net is computed here with the same formula the HAVING clause uses, because
        // the query returns only four expected sums.
        d.expected[4] = d.expected[1] - d.expected[2] - d.expected[0] + d.expected[3];
        out << d;
    }
    return out;
}

QList<StockPendingDifference> StockSummary::pendingDifferences(const QSqlDatabase &db)
{
    // Same pattern for pending counts: stored and expected rows are unioned, grouped by table and
    // key, and kept only where the sums differ, so a key on only one side shows 0 on the other.
    QSqlQuery q = run(db, u"SELECT TBL_PEN, COD_PEN, SUM(S_CNT), SUM(E_CNT) FROM ("
                          "SELECT TBL_PEN, COD_PEN, CNT_PEN AS S_CNT, 0 AS E_CNT FROM MOV_PEN"
                          " UNION ALL SELECT TBL_PEN, COD_PEN, 0, CNT_PEN FROM ("_s +
                              StockSummarySql::expectedPending() +
                              u") E) C GROUP BY TBL_PEN, COD_PEN HAVING SUM(S_CNT) <> SUM(E_CNT)"
                              " ORDER BY TBL_PEN, COD_PEN"_s);
    QList<StockPendingDifference> out;
    while (q.next())
        out << StockPendingDifference{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(),
                                      q.value(3).toInt()};
    return out;
}

} // namespace quendra::schema
