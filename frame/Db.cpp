#include "Db.h"

#include <QSqlDriver>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace quendra {

Engine engineOf(const QSqlDatabase &db)
{
    const QString driver = db.driverName();
    if (driver == u"QSQLITE"_s)
        return Engine::Sqlite;
    if (driver == u"QODBC"_s)
        return Engine::Odbc;
    return Engine::MariaDb;
}

namespace {

// A lost MariaDB connection is opened again at once, so the user's next try
// works; the failed statement itself is not repeated (it may have been applied).
void reconnectIfLost(const QSqlDatabase &db, const DbError &error)
{
    if (error.cause() != DbError::Cause::ConnectionLost || engineOf(db) != Engine::MariaDb)
        return;
    QSqlDatabase connection = db;
    connection.close();
    connection.open();
}

// A server connection that an earlier try could not reopen (the server was
// still down) is opened again before the next statement, so the station
// recovers by itself once the server is back.
void reopenIfClosed(const QSqlDatabase &db)
{
    if (db.isOpen() || engineOf(db) == Engine::Sqlite || !db.isValid())
        return;
    QSqlDatabase connection = db;
    if (!connection.open())
        throw DbError(u"No se pudo conectar a la base de datos."_s, connection.lastError());
}

QSqlQuery execute(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                  bool forwardOnly)
{
    reopenIfClosed(db);
    QSqlQuery query(db);
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql)) {
        const DbError error(u"No se pudo preparar la consulta a la base de datos."_s,
                            query.lastError(), sql);
        reconnectIfLost(db, error);
        throw error;
    }
    for (const QVariant &value : binds)
        query.addBindValue(value);
    if (!query.exec()) {
        const DbError error(u"Error al ejecutar la consulta en la base de datos."_s,
                            query.lastError(), sql);
        reconnectIfLost(db, error);
        throw error;
    }
    return query;
}

// Names the savepoint that marks a write transaction as the one begun here.
const QString Mark = u"quendra_unit"_s;

} // namespace

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    return execute(db, sql, binds, true);
}

QSqlQuery runScrollable(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    return execute(db, sql, binds, false);
}

int runAffected(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    return run(db, sql, binds).numRowsAffected();
}

QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery query = run(db, sql, binds);
    return query.next() ? query.value(0) : QVariant();
}

std::optional<QSqlRecord> firstRow(const QSqlDatabase &db, const QString &sql,
                                   const QVariantList &binds)
{
    QSqlQuery query = run(db, sql, binds);
    if (!query.next())
        return std::nullopt;
    return query.record();
}

bool exists(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    return run(db, sql, binds).next();
}

qint64 insertedId(const QSqlQuery &query)
{
    return query.lastInsertId().toLongLong();
}

Transaction::Transaction(const QSqlDatabase &db, Intent intent) : m_db(db), m_sqlite(isSqlite(db))
{
    if (m_sqlite) {
        // Qt's transaction() is a deferred BEGIN: a station that reads and then
        // writes would fail at once when another wrote meanwhile.
        try {
            run(m_db, intent == Intent::Write ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s);
        } catch (const DbError &e) {
            throw DbError(u"No se pudo iniciar la transaccion."_s, e.driverText(), e.statement(),
                          e.nativeCode());
        }
    } else if (intent == Intent::Write && engineOf(m_db) == Engine::MariaDb) {
        try {
            run(m_db, u"SET autocommit = 0"_s);
            m_guarded = true;
            run(m_db, u"START TRANSACTION"_s);
            run(m_db, u"SAVEPOINT "_s + Mark);
        } catch (const DbError &e) {
            if (m_guarded)
                QSqlQuery(m_db).exec(u"SET autocommit = 1"_s);
            throw DbError(u"No se pudo iniciar la transaccion."_s, e.driverText(), e.statement(),
                          e.nativeCode());
        }
    } else if (!m_db.transaction()) {
        throw DbError(u"No se pudo iniciar la transaccion."_s, m_db.lastError());
    }
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    if (m_sqlite || m_guarded) {
        QSqlQuery(m_db).exec(u"ROLLBACK"_s);
        if (m_guarded)
            QSqlQuery(m_db).exec(u"SET autocommit = 1"_s);
    } else {
        m_db.rollback();
    }
}

void Transaction::commit()
{
    if (m_sqlite) {
        try {
            run(m_db, u"COMMIT"_s);
        } catch (const DbError &e) {
            throw DbError(u"No se pudo confirmar la transaccion."_s, e.driverText(), e.statement(),
                          e.nativeCode());
        }
    } else if (m_guarded) {
        // The savepoint is gone when the server rolled this transaction back
        // and a later statement began another: that one must not commit.
        try {
            run(m_db, u"RELEASE SAVEPOINT "_s + Mark);
        } catch (const DbError &e) {
            if (e.cause() == DbError::Cause::ConnectionLost)
                throw;
            throw DbError(u"La transaccion fue anulada por el servidor antes de confirmarse."_s,
                          e.driverText(), e.statement(), u"1213"_s);
        }
        try {
            run(m_db, u"COMMIT"_s);
        } catch (const DbError &e) {
            throw DbError(u"No se pudo confirmar la transaccion."_s, e.driverText(), e.statement(),
                          e.nativeCode());
        }
        m_open = false;
        QSqlQuery(m_db).exec(u"SET autocommit = 1"_s);
        return;
    } else if (!m_db.commit()) {
        throw DbError(u"No se pudo confirmar la transaccion."_s, m_db.lastError());
    }
    m_open = false;
}

} // namespace quendra
