/*
 * Turns a statement with ? placeholders into plain SQL text. withValuesInline scans the text,
 * copies quoted strings and comments unchanged, and replaces each ? outside them with the next
 * bind value rendered by literal. A count mismatch in either direction throws DbError.
 */
#include "SqlText.h"

#include "DbError.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QString quoted(const QString &text)
{
    return u"'"_s + text + u"'"_s;
}

QString literal(const QSqlDatabase &db, const QVariant &value)
{
    // Both null and invalid variants become NULL.
    if (value.isNull() || !value.isValid())
        return u"NULL"_s;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? u"1"_s : u"0"_s;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // 17 significant digits read back as the same double; NaN and infinities have no SQL form
        // and become NULL.
        return std::isfinite(number) ? QString::number(number, 'g', 17) : u"NULL"_s;
    }
    case QMetaType::QDate:
        return quoted(value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        // Milliseconds appear only when non-zero: 12:30:05.250, but 12:30:05.
        return quoted(time.toString(time.msec() ? u"HH:mm:ss.zzz"_s : u"HH:mm:ss"_s));
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return quoted(moment.toString(moment.time().msec() ? u"yyyy-MM-dd HH:mm:ss.zzz"_s
                                                           : u"yyyy-MM-dd HH:mm:ss"_s));
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Non-empty bytes become a hex literal such as X'0aff'.
        return bytes.isEmpty() ? u"''"_s : u"X'"_s + QString::fromLatin1(bytes.toHex()) + u"'"_s;
    }
    default:
        break;
    }
    // Text, and anything else as its text: always quoted and escaped.
    QSqlField field(QString(), QMetaType(QMetaType::QString));
    field.setValue(value.toString());
    return db.driver()->formatValue(field);
}

} // namespace

QString withValuesInline(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QString out;
    out.reserve(sql.size() + binds.size() * 8);
    qsizetype next = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            // Inside quotes a backslash carries the next character along, except in backticks; a
            // doubled quote closes and reopens, so 'it''s' stays whole.
            if (c == u'\\' && quote != u'`' && i + 1 < sql.size())
                out += sql.at(++i);
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            out += c;
        } else if (c == u'-' && sql.mid(i, 3) == u"-- "_s) {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            out += sql.mid(i, stop - i);
            // Set to stop - 1 because the loop's ++i then lands on stop.
            i = stop - 1;
        } else if (c == u'/' && sql.mid(i, 2) == u"/*"_s) {
            const qsizetype end = sql.indexOf(u"*/"_s, i + 2);
            // An unclosed block comment runs to the end of the text.
            const qsizetype stop = end < 0 ? sql.size() : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'?') {
            if (next >= binds.size())
                throw DbError(u"La consulta no coincide con sus valores."_s, QString(), sql);
            // Example: SELECT ? WHERE A = '?' with one value replaces only the first ?.
            out += literal(db, binds.at(next++));
        } else {
            out += c;
        }
    }
    // Fewer ? than values is as wrong as more.
    if (next != binds.size())
        throw DbError(u"La consulta no coincide con sus valores."_s, QString(), sql);
    return out;
}

} // namespace quendra
