/*
 * Turns rows into MySQL INSERT statements written to a device. The constructor builds the
 * statement head from the table and column names. add renders each row with literal and appends it
 * to a pending statement, flushing that statement when the next row would pass StatementBytes, and
 * finish writes what is left. The first failed write sets m_ok to false, and every later write is
 * skipped.
 */
#include "SqlInsertWriter.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace quendra {

SqlInsertWriter::SqlInsertWriter(QIODevice &out, const QString &table, QList<Column> columns)
    : m_out(out), m_columns(std::move(columns))
{
    QStringList names;
    for (const Column &c : m_columns)
        names << u'`' + c.name + u'`';
    m_head = "INSERT INTO `" + table.toUtf8() + "` (" + names.join(u", "_s).toUtf8() + ") VALUES ";
}

SqlInsertWriter::~SqlInsertWriter() = default;

QByteArray SqlInsertWriter::quoted(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '\'';
    // The characters the server's own escaping function replaces.
    for (const char c : utf8) {
        switch (c) {
        case '\0':
            out += "\\0";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\x1a':
            out += "\\Z";
            break;
        default:
            out += c;
        }
    }
    out += '\'';
    return out;
}

QByteArray SqlInsertWriter::literal(const QVariant &value, Kind kind)
{
    // A null value is NULL whatever the kind; Money writes 12 as 12.0000, and Float writes 12.5 as
    // 12.5.
    if (value.isNull())
        return "NULL";
    switch (kind) {
    case Kind::Integer:
        return QByteArray::number(value.toLongLong());
    case Kind::Float:
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Kind::Money:
        // DECIMAL(19,4) prints four decimals; the embedded engine may hold 12 or 12.5.
        return QByteArray::number(value.toDouble(), 'f', 4);
    case Kind::Text:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return quoted(value.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return quoted(value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s));
    default:
        return quoted(value.toString());
    }
}

bool SqlInsertWriter::write(const QByteArray &bytes)
{
    if (m_ok && m_out.write(bytes) != bytes.size())
        m_ok = false;
    return m_ok;
}

bool SqlInsertWriter::add(const QVariantList &values)
{
    QByteArray row = "(";
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (i > 0)
            row += ',';
        // Missing trailing values are written as NULL, and values past the last column are
        // ignored: with columns A and B, the values {1} give (1,NULL).
        row += literal(i < values.size() ? values.at(i) : QVariant(), m_columns.at(i).kind);
    }
    row += ')';
    // The 2 counts the ",\n" or ";\n" that follows the row; a single row longer than
    // StatementBytes still goes out as its own statement, since an empty pending statement is
    // never flushed.
    if (!m_pending.isEmpty() && m_pending.size() + row.size() + 2 > StatementBytes) {
        write(m_pending + ";\n");
        m_pending.clear();
    }
    if (m_pending.isEmpty())
        m_pending = m_head + row;
    else
        m_pending += ",\n" + row; // one row a line, as the dump tool writes them
    return m_ok;
}

bool SqlInsertWriter::finish()
{
    if (!m_pending.isEmpty())
        write(m_pending + ";\n");
    m_pending.clear();
    return m_ok;
}

} // namespace quendra
