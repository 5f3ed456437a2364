/*
 * Assembles stock SELECT and INSERT statements around any StockSource and reads their results.
 * Each statement's binds follow the order of its placeholders in the text: the select-list
 * placeholders first, then the source's own binds, then any product bind.
 */
#include "StockSelect.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::stocksql {

StockStatement stockSelect(const StockSource &source, const QString &lead, const QString &trail,
                           StockProducts which, int productId)
{
    QString sql = u"SELECT "_s + lead + source.stock + u" AS EXT_PDT"_s + trail +
                  u" FROM DAT_PDT"_s + source.joins;
    QVariantList binds = source.binds;
    // All adds no WHERE clause. Only One adds a bind, and that bind goes after the source's binds
    // because its placeholder comes last.
    if (which == StockProducts::Listed) {
        sql += u" WHERE DAT_PDT.APL_PDT = 1"_s;
    } else if (which == StockProducts::One) {
        sql += u" WHERE DAT_PDT.ID_PDT = ?"_s;
        binds << productId;
    }
    return {sql, binds};
}

StockStatement productStockSelect(const StockSource &source, StockProducts which, int productId)
{
    return stockSelect(source, u"DAT_PDT.ID_PDT, "_s, QString(), which, productId);
}

StockStatement countLinesInsert(const StockSource &source, int workingId, int userId)
{
    // Placeholders in order: the working id, the user, then the source's own.
    const StockStatement select = stockSelect(source, u"?, DAT_PDT.ID_PDT, "_s,
                                              u", 0, 0, 0, 0, ?, 0, 0"_s, StockProducts::Listed, 0);
    QVariantList binds{workingId, userId};
    binds << select.binds;
    return {u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT,"
            " CDR_ICT, COD_USR1, COD_USR2, COD_EDM) "_s +
                select.sql,
            binds};
}

QHash<int, int> readStock(const QSqlDatabase &db, const StockStatement &statement)
{
    QSqlQuery q = run(db, statement.sql, statement.binds);
    QHash<int, int> out;
    // Column 0 is the product id and column 1 the stock. A repeated id would overwrite the earlier
    // entry.
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toInt());
    return out;
}

int readOneStock(const QSqlDatabase &db, const StockStatement &statement)
{
    QSqlQuery q = run(db, statement.sql, statement.binds);
    // Only the first row is read, and a missing row yields 0.
    return q.next() ? q.value(1).toInt() : 0;
}

} // namespace quendra::stocksql
