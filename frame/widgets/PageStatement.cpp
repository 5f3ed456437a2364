#include "PageStatement.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
const QString Alias = u"pq."_s;
} // namespace

PageStatement::PageStatement(QString sql, QVariantList binds, QStringList orderColumns)
    : m_sql(std::move(sql)), m_binds(std::move(binds)), m_order(std::move(orderColumns))
{
    // A trailing semicolon would end the derived table early.
    while (m_sql.endsWith(u';') || m_sql.endsWith(u' '))
        m_sql.chop(1);
}

QString PageStatement::wrapped() const
{
    return u"SELECT * FROM ("_s + m_sql + u") AS pq"_s;
}

QString PageStatement::orderBy(Direction direction) const
{
    if (m_order.isEmpty())
        return {};
    QStringList terms;
    for (const QString &column : m_order)
        terms << Alias + column + (direction == Direction::Forward ? u""_s : u" DESC"_s);
    return u" ORDER BY "_s + terms.join(u", "_s);
}

PageStatement::Statement PageStatement::all() const
{
    return {wrapped() + orderBy(Direction::Forward), m_binds};
}

PageStatement::Statement PageStatement::edge(Direction direction, int limit) const
{
    return {wrapped() + orderBy(direction) + u" LIMIT ?"_s, m_binds + QVariantList{limit}};
}

// Rows beyond (c1, c2, ..., ck) = (v1, v2, ..., vk) going forward:
//   c1 >= v1 AND (c1 > v1 OR (c2 >= v2 AND (c2 > v2 OR ... ck > vk)))
// The leading ">=" bounds the index range on its own, so each engine starts
// its walk at the position instead of filtering from the first row.
QString PageStatement::condition(int column, const QVariantList &position, Direction direction,
                                 bool inclusive, QVariantList &binds) const
{
    const QString name = Alias + m_order.at(column);
    const QString beyond = direction == Direction::Forward ? u">"_s : u"<"_s;
    const QVariant value = position.value(column);
    if (column == m_order.size() - 1) {
        binds << value;
        return name + u' ' + beyond + (inclusive ? u"= ?"_s : u" ?"_s);
    }
    binds << value << value;
    const QString rest = condition(column + 1, position, direction, inclusive, binds);
    return u"%1 %2= ? AND (%1 %2 ? OR (%3))"_s.arg(name, beyond, rest);
}

PageStatement::Statement PageStatement::beyond(const QVariantList &position, Direction direction,
                                               bool inclusive, int limit) const
{
    QVariantList binds = m_binds;
    const QString where = condition(0, position, direction, inclusive, binds);
    binds << limit;
    return {wrapped() + u" WHERE "_s + where + orderBy(direction) + u" LIMIT ?"_s, binds};
}

PageStatement::Statement PageStatement::atOffset(qint64 offset, int limit) const
{
    return {wrapped() + orderBy(Direction::Forward) + u" LIMIT ? OFFSET ?"_s,
            m_binds + QVariantList{limit, offset}};
}

PageStatement::Statement PageStatement::count() const
{
    return {u"SELECT COUNT(*) FROM ("_s + m_sql + u") AS pq"_s, m_binds};
}

PageStatement::Statement PageStatement::positionOf(const QString &column,
                                                   const QVariant &value) const
{
    QStringList columns;
    for (const QString &c : m_order)
        columns << Alias + c;
    return {u"SELECT "_s + columns.join(u", "_s) + u" FROM ("_s + m_sql + u") AS pq WHERE "_s +
                Alias + column + u" = ?"_s,
            m_binds + QVariantList{value}};
}

} // namespace quendra
