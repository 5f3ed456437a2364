#pragma once

#include "CountBalance.h"
#include "StockStatement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>

namespace quendra {

// The suite's stock figures:
//   stock on D = (BLI_PDT + count entries) - (non-voided sales + count outputs) + adjustments,
// every movement dated on or before D. The movements are read from the stock
// summary PDT_MOV (kept by the database's triggers under every writer): per
// product, D's day rows from the first of its month, the month rows from the
// first of its year and the earlier years, a few dozen rows however long the
// history. StockHistory recomputes the same figures from the raw history.
class StockQuery
{
public:
    using Products = StockProducts;
    using Statement = StockStatement;

    // Stock of every listed product (or of all products) on the date.
    static QHash<int, int> stockOn(const QSqlDatabase &db, const QDate &date,
                                   Products which = Products::Listed);
    // Stock of one product on the date; 0 for an unknown product.
    static int stockOf(const QSqlDatabase &db, int productId, const QDate &date);

    // Adds one line per listed product, carrying its stock on the date, to the
    // count being prepared under workingId (a negative working id: lines of a
    // stored count would move the summary this statement reads, which MariaDB
    // refuses). One INSERT ... SELECT; returns the lines added.
    static int insertCountLines(const QSqlDatabase &db, int workingId, int userId,
                                const QDate &date);

    // Every line of a stored count with the shift's sales and adjustments.
    static QList<CountBalance> countBalances(const QSqlDatabase &db, int countId);
    // The lines whose balance is negative.
    static QList<CountBalance> shortProducts(const QSqlDatabase &db, int countId);

    // The statements themselves, with the binds they take, for the benchmarks.
    static Statement stockStatement(const QDate &date, Products which, int productId = 0);
    static Statement countLinesStatement(int workingId, int userId, const QDate &date);
    static Statement balancesStatement(int countId, bool shortOnly);
};

} // namespace quendra
