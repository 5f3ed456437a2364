/*
 * Small SQL builders that splice fixed table and column names into statement text and pass every
 * value separately, to be bound through run, exists and scalar.
 */
#include "SqlRows.h"

#include "frame/Db.h"
#include "frame/Money.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

void insertRow(const QSqlDatabase &db, const QString &table, const QString &columns,
               const QVariantList &values)
{
    QStringList marks;
    // One placeholder per value, so three values give "VALUES (?, ?, ?)"; the column list must
    // name the same number of columns.
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << u"?"_s;
    run(db,
        u"INSERT INTO "_s + table + u" ("_s + columns + u") VALUES ("_s + marks.join(u", "_s) +
            u')',
        values);
}

bool rowExists(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
               const QVariant &key)
{
    // True when at least one row has that key value; the value is bound, never spliced into the
    // text.
    return exists(db, u"SELECT 1 FROM "_s + table + u" WHERE "_s + keyColumn + u" = ?"_s, {key});
}

bool insertIfMissing(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                     const QString &columns, const QVariantList &values)
{
    // The key is the first column listed.
    if (rowExists(db, table, keyColumn, values.value(0)))
        return false;
    insertRow(db, table, columns, values);
    return true;
}

qint64 rowCount(const QSqlDatabase &db, const QString &table)
{
    return scalar(db, u"SELECT COUNT(*) FROM "_s + table).toLongLong();
}

QVariant amount(qint64 whole)
{
    // The whole amount is multiplied by Money::Scale before fromUnits, so amount(10) means ten
    // whole units, not ten of the smallest unit.
    return Money::fromUnits(whole * Money::Scale).toVariant();
}

} // namespace quendra::schema
