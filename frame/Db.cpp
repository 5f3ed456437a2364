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

QSqlQuery execute(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                  bool forwardOnly)
{
    QSqlQuery query(db);
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql))
        throw DbError(u"No se pudo preparar la consulta a la base de datos."_s,
                      query.lastError().text(), sql);
    for (const QVariant &value : binds)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(u"Error al ejecutar la consulta en la base de datos."_s,
                      query.lastError().text(), sql);
    return query;
}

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

Transaction::Transaction(const QSqlDatabase &db) : m_db(db)
{
    if (!m_db.transaction())
        throw DbError(u"No se pudo iniciar la transaccion."_s, m_db.lastError().text());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        throw DbError(u"No se pudo confirmar la transaccion."_s, m_db.lastError().text());
    m_open = false;
}

} // namespace quendra
