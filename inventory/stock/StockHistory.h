#pragma once

#include "StockStatement.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>

namespace quendra {

// Stock recomputed from the raw history, each movement table summed up to the
// date in one set-based statement:
//   stock on D = (BLI_PDT + count entries) - (non-voided sales + count outputs) + adjustments.
// Its cost grows with the history; StockQuery reads the summary instead.
// This is the reference the summary is measured and tested against.
class StockHistory
{
public:
    static QHash<int, int> stockOn(const QSqlDatabase &db, const QDate &date,
                                   StockProducts which = StockProducts::Listed);
    static int stockOf(const QSqlDatabase &db, int productId, const QDate &date);

    static StockStatement stockStatement(const QDate &date, StockProducts which, int productId = 0);
    static StockStatement countLinesStatement(int workingId, int userId, const QDate &date);
};

} // namespace quendra
