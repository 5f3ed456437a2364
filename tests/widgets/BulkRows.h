#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace quendra::test {

// Fills a table with many generated rows in one INSERT ... SELECT on either
// engine, for lists and benchmarks over large tables. Each column takes an
// expression of the row number s.N (0, 1, ... count - 1); rows go in that
// order, so an auto-numbered key follows it.
class BulkRows
{
public:
    using Column = QPair<QString, QString>; // column, expression of s.N

    static void fill(const QSqlDatabase &db, const QString &table, qint64 count,
                     const QList<Column> &columns, const QVariantList &binds = {});
    // An expression for the date `days` (an expression) after `date`.
    static QString addDays(const QSqlDatabase &db, const QString &date, const QString &days);
};

} // namespace quendra::test
