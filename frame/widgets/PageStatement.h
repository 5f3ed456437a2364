#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quendra {

// The statements that read a list a page at a time. The list's own statement
// (any SELECT, with its joins, filters and bound values) becomes a derived
// table, which both engines merge back into one plan that walks the index of
// the order columns and stops after the page. With order columns (the last one
// unique, none of them null) a page continues from a row's values, so reading
// far into a large table costs no more than reading its start; without them
// pages go by position.
class PageStatement
{
public:
    struct Statement
    {
        QString sql;
        QVariantList binds;
    };
    enum class Direction { Forward, Backward };

    PageStatement() = default;
    PageStatement(QString sql, QVariantList binds, QStringList orderColumns);

    bool isEmpty() const { return m_sql.isEmpty(); }
    bool isOrdered() const { return !m_order.isEmpty(); }
    const QStringList &orderColumns() const { return m_order; }

    // Every row in list order (reports read the whole list this way).
    Statement all() const;
    // `limit` rows from the start, or from the end in reverse order.
    Statement edge(Direction direction, int limit) const;
    // `limit` rows after `position` (the values of the order columns), or
    // before it in reverse order; `inclusive` takes the row at `position` too.
    Statement beyond(const QVariantList &position, Direction direction, bool inclusive,
                     int limit) const;
    // `limit` rows from row number `offset`, in the statement's own order.
    Statement atOffset(qint64 offset, int limit) const;
    Statement count() const;
    // The order values of the rows whose `column` equals `value`.
    Statement positionOf(const QString &column, const QVariant &value) const;

private:
    QString wrapped() const;
    QString orderBy(Direction direction) const;
    QString condition(int column, const QVariantList &position, Direction direction, bool inclusive,
                      QVariantList &binds) const;

    QString m_sql;
    QVariantList m_binds;
    QStringList m_order;
};

} // namespace quendra
