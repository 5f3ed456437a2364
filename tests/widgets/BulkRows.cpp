/*
 * Fills a table with count generated rows in one INSERT ... SELECT. Row numbers N come from
 * cross-joining a ten-row digit table once per decimal place and summing digit times place value.
 * The WHERE clause then cuts N to count, and the insert runs inside a transaction. addDays returns
 * a date-shift expression in SQLite syntax or in DATE_ADD syntax.
 */
#include "BulkRows.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::test {

void BulkRows::fill(const QSqlDatabase &db, const QString &table, qint64 count,
                    const QList<Column> &columns, const QVariantList &binds)
{
    run(db, u"CREATE TABLE IF NOT EXISTS BLK_DGT (D INTEGER)"_s);
    // Digits are inserted only into an empty table, so repeated fills never duplicate them and
    // repeat N values.
    if (scalar(db, u"SELECT COUNT(*) FROM BLK_DGT"_s).toInt() == 0)
        run(db,
            u"INSERT INTO BLK_DGT (D) VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)"_s);
    // One copy of the digits per decimal place of the row number.
    QStringList places;
    QStringList sources;
    qint64 scale = 1;
    // For count 1000, places are 1, 10 and 100, giving N 0..999. The place == 0 test keeps one
    // copy even when count is 0 or 1.
    for (int place = 0; scale < count || place == 0; ++place, scale *= 10) {
        places << u"%1 * d%2.D"_s.arg(scale).arg(place);
        sources << u"BLK_DGT d%1"_s.arg(place);
    }
    QStringList names;
    QStringList expressions;
    for (const Column &c : columns) {
        names << c.first;
        expressions << c.second;
    }
    const QString sql =
        u"INSERT INTO %1 (%2) SELECT %3 FROM (SELECT %4 AS N FROM %5) AS s "
        u"WHERE s.N < ? ORDER BY s.N"_s.arg(table, names.join(u", "_s), expressions.join(u", "_s),
                                            places.join(u" + "_s), sources.join(u", "_s));
    Transaction transaction(db);
    // Caller binds fill the placeholders in the column expressions, which come before WHERE; count
    // binds to the final ?.
    run(db, sql, binds + QVariantList{count});
    transaction.commit();
}

QString BulkRows::addDays(const QSqlDatabase &db, const QString &date, const QString &days)
{
    // SQLite has no DATE_ADD, so the day count is concatenated into a modifier such as '+3 days'.
    if (isSqlite(db))
        return u"date(%1, '+' || (%2) || ' days')"_s.arg(date, days);
    return u"DATE_ADD(%1, INTERVAL (%2) DAY)"_s.arg(date, days);
}

} // namespace quendra::test
