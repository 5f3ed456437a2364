/*
 * Helpers for schema tests: row counts for every shared table, the row of user 1 as strings, and
 * thin wrappers that run a single-value query.
 */
#include "SchemaChecks.h"

#include "frame/Db.h"
#include "schema/SqlRows.h"
#include "schema/Tables.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace schemachecks {

QMap<QString, qint64> rowCounts(const QSqlDatabase &db)
{
    QMap<QString, qint64> out;
    // One entry per table listed by `sharedTables`, keyed by its name.
    for (const auto &table : quendra::schema::sharedTables()) {
        const QString name = QString::fromLatin1(table.name);
        out.insert(name, quendra::schema::rowCount(db, name));
    }
    return out;
}

QVariantList administratorRow(const QSqlDatabase &db)
{
    QVariantList out;
    const auto row = quendra::firstRow(db, u"SELECT * FROM DAT_USR WHERE ID_USR = 1"_s);
    // Returns an empty list when no user with id 1 exists.
    if (!row)
        return out;
    for (int i = 0; i < row->count(); ++i)
        out << row->value(i).toString();
    return out;
}

QVariant value(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    return quendra::scalar(db, sql, binds);
}

qint64 count(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    return quendra::scalar(db, sql, binds).toLongLong();
}

} // namespace schemachecks
