#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace quendra {

// One row of one table held in memory while a window edits it: column ->
// value. Nothing reaches the database until save(), and then only the columns
// that were set, with bound values.
class RecordBuffer
{
public:
    RecordBuffer(QString table, QString keyColumn);

    const QString &table() const { return m_table; }
    const QString &keyColumn() const { return m_keyColumn; }

    // A new row with these starting values (they are written on save).
    void startNew(const QVariantMap &defaults);
    // The stored row with that key; false when there is none. Throws DbError.
    bool load(const QSqlDatabase &db, const QVariant &key);

    bool isNew() const { return m_new; }
    QVariant key() const { return m_values.value(m_keyColumn); }
    QVariant value(const QString &column) const { return m_values.value(column); }
    // The value the row had when it was loaded (or started).
    QVariant original(const QString &column) const { return m_original.value(column); }
    void set(const QString &column, const QVariant &value);
    bool isSet(const QString &column) const { return m_changed.contains(column); }
    // Saves of a stored row then require `column` (its change stamp) to still
    // hold the value the row was loaded with: a row another station changed or
    // removed meanwhile is refused (DbError) and nothing is written.
    void guardWith(const QString &column) { m_guard = column; }

    // Inserts or updates the set columns; returns the row's key. Throws DbError.
    QVariant save(const QSqlDatabase &db);

private:
    QString m_table;
    QString m_keyColumn;
    QVariantMap m_values;
    QVariantMap m_original;
    QSet<QString> m_changed;
    QString m_guard;
    bool m_new = true;
};

} // namespace quendra
