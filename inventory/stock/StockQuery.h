#pragma once

#include "CountBalance.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace quendra {

// The suite's stock figures, each one set-based statement:
//   stock on D = (BLI_PDT + count entries) - (non-voided sales + count outputs) + adjustments,
// every movement dated on or before D. Each sum is a grouped derived table
// joined to DAT_PDT, so the cost is one pass over each history table, never
// one look-up per product.
class StockQuery
{
public:
    enum class Products { Listed, All, One };

    // Stock of every listed product (or of all products) on the date.
    static QHash<int, int> stockOn(const QSqlDatabase &db, const QDate &date,
                                   Products which = Products::Listed);
    // Stock of one product on the date; 0 for an unknown product.
    static int stockOf(const QSqlDatabase &db, int productId, const QDate &date);

    // Adds one line per listed product, carrying its stock on the date, to the
    // count being prepared under workingId. One INSERT ... SELECT; returns the lines added.
    static int insertCountLines(const QSqlDatabase &db, int workingId, int userId,
                                const QDate &date);

    // Every line of a stored count with the shift's sales and adjustments.
    static QList<CountBalance> countBalances(const QSqlDatabase &db, int countId);
    // The lines whose balance is negative.
    static QList<CountBalance> shortProducts(const QSqlDatabase &db, int countId);

    // The statements themselves, with the binds they take, for the benchmarks.
    struct Statement
    {
        QString sql;
        QVariantList binds;
    };
    static Statement stockStatement(const QDate &date, Products which, int productId = 0);
    static Statement countLinesStatement(int workingId, int userId, const QDate &date);
    static Statement balancesStatement(int countId, bool shortOnly);
};

} // namespace quendra
