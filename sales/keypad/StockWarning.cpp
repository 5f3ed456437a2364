/*
 * Turns a product's stock figure into one of three warning levels and the message for each. check
 * reads the stock through StockQuery and hands it to levelOf.
 */
#include "StockWarning.h"

#include "inventory/stock/StockQuery.h"

using namespace Qt::StringLiterals;

namespace quendra {

StockWarning::Level StockWarning::levelOf(int stock, int minimum)
{
    if (stock <= 0)
        return Level::None;
    // Zero or negative stock is None whatever the minimum. With minimum 5, stock 3 gives AtMinimum
    // and stock 6 gives Enough.
    return stock <= minimum ? Level::AtMinimum : Level::Enough;
}

QString StockWarning::message(Level level)
{
    switch (level) {
    case Level::Enough:
        return {};
    case Level::AtMinimum:
        return u"El Producto esta dentro de su existencia minima"_s;
    case Level::None:
        return u"No hay exitencia de este Producto"_s;
    }
    return {};
}

StockWarning::Level StockWarning::check(const QSqlDatabase &db, int productId, int minimum,
                                        const QDate &date)
{
    return levelOf(StockQuery::stockOf(db, productId, date), minimum);
}

} // namespace quendra
