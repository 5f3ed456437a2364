#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class QIODevice;

namespace quendra {

// Writes rows as the MariaDB dump tool does with --compact --complete-insert
// --extended-insert: "INSERT INTO `T` (`A`, `B`) VALUES (...),\n(...);"
// statements of about a megabyte, values escaped for the MySQL syntax, so a server loads
// the file with its own client whichever engine wrote it.
class SqlInsertWriter
{
public:
    // How a column's values are written, as the server would print its type.
    enum class Kind { Integer, Float, Money, Text };
    struct Column
    {
        QString name;
        Kind kind;
    };

    SqlInsertWriter(QIODevice &out, const QString &table, QList<Column> columns);
    ~SqlInsertWriter();
    SqlInsertWriter(const SqlInsertWriter &) = delete;
    SqlInsertWriter &operator=(const SqlInsertWriter &) = delete;

    // One row, values in column order. False when the device refused a write.
    bool add(const QVariantList &values);
    // Ends the last statement. False when the device refused a write.
    bool finish();

    // A value as a literal of the MySQL syntax ("NULL", 12, 12.5000, 'O\'Neil').
    static QByteArray literal(const QVariant &value, Kind kind);
    static QByteArray quoted(const QString &text);

    // Statements grow up to this many bytes, as the dump tool's default buffer.
    static constexpr qsizetype StatementBytes = 1024 * 1024;

private:
    bool write(const QByteArray &bytes);

    QIODevice &m_out;
    QByteArray m_head;
    QList<Column> m_columns;
    QByteArray m_pending;
    bool m_ok = true;
};

} // namespace quendra
