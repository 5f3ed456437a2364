#pragma once

#include "StockStatement.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>

namespace quendra::stocksql {

// How one way of computing stock reaches the movements up to a date: the
// derived tables joined to DAT_PDT, their binds in order, and the stock
// expression over DAT_PDT and those tables.
struct StockSource
{
    QString joins;
    QVariantList binds;
    QString stock;
};

// "SELECT <lead><stock> AS EXT_PDT<trail> FROM DAT_PDT <joins> WHERE ..."
// narrowed to listed products or to productId.
StockStatement stockSelect(const StockSource &source, const QString &lead, const QString &trail,
                           StockProducts which, int productId);
// Every product and its stock, then one product's stock, from a stockSelect
// with the product id first.
StockStatement productStockSelect(const StockSource &source, StockProducts which, int productId);
// One count line per listed product carrying its stock, under the working id.
StockStatement countLinesInsert(const StockSource &source, int workingId, int userId);

QHash<int, int> readStock(const QSqlDatabase &db, const StockStatement &statement);
int readOneStock(const QSqlDatabase &db, const StockStatement &statement);

} // namespace quendra::stocksql
