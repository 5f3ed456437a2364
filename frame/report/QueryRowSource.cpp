/*
 * Runs the stored statement with its bound values afresh on each forEachRow call and hands every
 * row to the visitor in order, keeping none of them.
 */
#include "QueryRowSource.h"

#include "frame/Db.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quendra {

QueryRowSource::QueryRowSource(const QSqlDatabase &db, QString sql, QVariantList binds)
    : m_db(db), m_sql(std::move(sql)), m_binds(std::move(binds))
{
}

void QueryRowSource::forEachRow(const std::function<void(const QSqlRecord &row)> &visit) const
{
    QSqlQuery query = run(m_db, m_sql, m_binds);
    while (query.next())
        visit(query.record());
}

} // namespace quendra
