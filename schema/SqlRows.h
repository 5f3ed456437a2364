#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Row helpers for the initializer. Table and column names are this library's
// own fixed texts; every value is bound.
namespace quendra::schema {

// columns: "A, B, C" with as many names as values.
void insertRow(const QSqlDatabase &db, const QString &table, const QString &columns,
               const QVariantList &values);
bool rowExists(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
               const QVariant &key);
// Inserts the row unless one with the same key is already there; true when inserted.
bool insertIfMissing(const QSqlDatabase &db, const QString &table, const QString &keyColumn,
                     const QString &columns, const QVariantList &values);
qint64 rowCount(const QSqlDatabase &db, const QString &table);
// A whole amount of money, bound as exact decimal text.
QVariant amount(qint64 whole);

} // namespace quendra::schema
