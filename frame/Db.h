#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <optional>

namespace quendra {

enum class Engine { Sqlite, MariaDb, Odbc };

Engine engineOf(const QSqlDatabase &db);
// MariaDB reached directly or through ODBC speaks the same dialect.
inline bool isSqlite(const QSqlDatabase &db)
{
    return engineOf(db) == Engine::Sqlite;
}

// Every statement goes through these: values are always bound, errors become DbError.
QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// The same, with a cursor that can move back: for grid models.
QSqlQuery runScrollable(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
int runAffected(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
std::optional<QSqlRecord> firstRow(const QSqlDatabase &db, const QString &sql,
                                   const QVariantList &binds = {});
bool exists(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// Key of the row inserted by the last statement of this query.
qint64 insertedId(const QSqlQuery &query);

// Commits explicitly; rolls back when left without commit (early return, exception).
// A transaction that will write takes the write lock as it begins (BEGIN
// IMMEDIATE on SQLite): it waits its turn behind another station's write
// instead of failing half way once it has read. MariaDB locks by row and keeps
// plain transactions; read there with FOR UPDATE what the transaction changes.
// On MariaDB a write transaction runs with autocommit off and a savepoint of
// its own: when a cluster rolled it back without saying so, the statements
// after it stay uncommitted and commit() finds the savepoint gone, rolls back
// and throws a Locked error, so nothing half-written is ever committed.
// Write transactions go through writeTransaction() (WriteTransaction.h).
class Transaction
{
public:
    enum class Intent { Write, ReadOnly };

    explicit Transaction(const QSqlDatabase &db, Intent intent = Intent::Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_sqlite = false;
    bool m_guarded = false;
    bool m_open = false;
};

} // namespace quendra
