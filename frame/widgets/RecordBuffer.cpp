/*
 * Holds one table row in memory as column-to-value maps, plus the set of columns that were set,
 * and writes back only those columns. startNew or load prepares the row and set marks columns.
 * save either inserts a new row or updates by key; when a guard column is given, the update also
 * requires that column to still hold its loaded value. After a save the set columns are cleared
 * and the current values become the originals.
 */
#include "RecordBuffer.h"

#include "frame/Db.h"

#include <QSqlRecord>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace quendra {

RecordBuffer::RecordBuffer(QString table, QString keyColumn)
    : m_table(std::move(table)), m_keyColumn(std::move(keyColumn))
{
}

void RecordBuffer::startNew(const QVariantMap &defaults)
{
    m_new = true;
    m_values.clear();
    // Defaults become the originals, so original() on a new row returns the starting value.
    m_original = defaults;
    m_changed.clear();
    // Every default is marked as set, so all of them go into the INSERT.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        set(it.key(), it.value());
}

bool RecordBuffer::load(const QSqlDatabase &db, const QVariant &key)
{
    // Table and key names come from the window's code, never from input.
    const std::optional<QSqlRecord> row =
        firstRow(db, u"SELECT * FROM "_s + m_table + u" WHERE "_s + m_keyColumn + u" = ?"_s, {key});
    // A missing row leaves the buffer exactly as it was.
    if (!row)
        return false;
    m_new = false;
    m_values.clear();
    m_changed.clear();
    for (int i = 0; i < row->count(); ++i)
        m_values.insert(row->fieldName(i).toUpper(), row->value(i));
    m_original = m_values;
    return true;
}

void RecordBuffer::set(const QString &column, const QVariant &value)
{
    m_values.insert(column, value);
    m_changed.insert(column);
}

QVariant RecordBuffer::save(const QSqlDatabase &db)
{
    QStringList columns;
    QVariantList binds;
    for (const QString &column : std::as_const(m_changed)) {
        // An auto-numbered key is left to the database; a given one is written.
        if (column == m_keyColumn && (!m_new || m_values.value(column).isNull()))
            continue;
        columns.append(column);
        binds.append(m_values.value(column));
    }
    if (m_new) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks.append(u"?"_s);
        QSqlQuery query = run(db,
                              u"INSERT INTO "_s + m_table + u" ("_s + columns.join(u", "_s) +
                                  u") VALUES ("_s + marks.join(u", "_s) + u")"_s,
                              binds);
        // The database's id is read back only when the key was left out.
        if (m_values.value(m_keyColumn).isNull())
            m_values.insert(m_keyColumn, insertedId(query));
        m_new = false;
    } else if (!columns.isEmpty()) {
        binds.append(key());
        QString where = m_keyColumn + u" = ?"_s;
        if (!m_guard.isEmpty()) {
            where += u" AND "_s + m_guard + u" = ?"_s;
            // The guard binds the loaded value, not a newly set one: loaded stamp 5 and set to 9
            // gives binds 9, key, 5.
            binds.append(m_original.value(m_guard));
        }
        // Joining [NAME, PRICE] with " = ?, " and adding " = ?" gives "NAME = ?, PRICE = ?".
        const QString sql = u"UPDATE "_s + m_table + u" SET "_s + columns.join(u" = ?, "_s) +
                            u" = ? WHERE "_s + where;
        // Without a guard, zero affected rows is not treated as an error.
        if (runAffected(db, sql, binds) == 0 && !m_guard.isEmpty())
            throw DbError(u"El registro fue modificado o eliminado en otra estacion mientras se "
                          u"editaba; no se guardo. Cierre la ventana, abrala de nuevo y repita "
                          u"los cambios."_s,
                          QString(), sql);
    }
    m_changed.clear();
    // The saved values become the next save's guard and originals.
    m_original = m_values;
    return key();
}

} // namespace quendra
