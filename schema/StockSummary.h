#pragma once

#include "StockPendingDifference.h"
#include "StockSummaryDifference.h"

#include <QList>
#include <QSqlDatabase>

namespace quendra::schema {

// The stock summary (PDT_MOV, with MOV_PEN) as a whole: installing it in a database, building
// it from the history and checking it against the history (StockSummarySql
// says what it holds, StockTriggers keeps it).
class StockSummary
{
public:
    // PDT_MOV, its indexes and its triggers; repeatable.
    static void install(const QSqlDatabase &db);
    static void createTriggers(const QSqlDatabase &db);
    // Replaces every summary row by the recomputation from the history. Run it
    // inside a write transaction, so no station writes between the two steps.
    static void rebuild(const QSqlDatabase &db);
    // Every summary row that differs from the recomputation, by product, level and date.
    static QList<StockSummaryDifference> differences(const QSqlDatabase &db);
    // Every pending-lines count (MOV_PEN) that differs from the line tables.
    static QList<StockPendingDifference> pendingDifferences(const QSqlDatabase &db);
};

} // namespace quendra::schema
