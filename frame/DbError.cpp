#include "DbError.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

using Cause = DbError::Cause;

// SQLite's primary result codes (the QSQLITE driver reports them as its native code).
Cause fromSqliteCode(int code)
{
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Cause::Locked;
    case 13: // SQLITE_FULL
        return Cause::DiskFull;
    case 8: // SQLITE_READONLY
        return Cause::ReadOnly;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Cause::Damaged;
    case 18: // SQLITE_TOOBIG
        return Cause::TooLong;
    default:
        return Cause::Other;
    }
}

// MariaDB server and client error numbers.
Cause fromMariaDbCode(int code)
{
    switch (code) {
    case 1205: // lock wait timeout
    case 1213: // deadlock; on a cluster also a certification failure
    case 1047: // a cluster node not yet ready (joining, or out of the primary component)
        return Cause::Locked;
    case 1021: // disk full
    case 1114: // table is full
        return Cause::DiskFull;
    case 1036: // table is read only
    case 1290: // server runs with --read-only
    case 1792: // read-only transaction
        return Cause::ReadOnly;
    case 1053: // server shutdown in progress
    case 1927: // connection killed
    case 2002: // cannot connect through socket
    case 2003: // cannot connect to server
    case 2006: // server has gone away
    case 2013: // lost connection during query
    case 2055: // lost connection at reading
    case 4031: // disconnected by the server
        return Cause::ConnectionLost;
    case 1194: // table marked as crashed
    case 1195: // crashed and last repair failed
        return Cause::Damaged;
    case 1062: // duplicate entry
    case 1586: // duplicate entry for a unique key
        return Cause::Duplicate;
    case 1406: // data too long
        return Cause::TooLong;
    default:
        return Cause::Other;
    }
}

// SQLSTATE classes, as ODBC reports them.
Cause fromSqlState(const QString &state)
{
    if (state.startsWith(u"08"_s))
        return Cause::ConnectionLost;
    if (state == u"40001"_s || state == u"HYT00"_s)
        return Cause::Locked;
    if (state == u"22001"_s)
        return Cause::TooLong;
    return Cause::Other;
}

// Drivers that give no usable code still say it in words.
Cause fromText(const QString &text)
{
    const QString t = text.toLower();
    const auto any = [&t](std::initializer_list<const char16_t *> words) {
        for (const char16_t *w : words) {
            if (t.contains(QStringView(w)))
                return true;
        }
        return false;
    };
    if (any({u"database is locked", u"table is locked", u"lock wait timeout", u"deadlock",
             u"not yet prepared node"}))
        return Cause::Locked;
    if (any({u"disk is full", u"no space left", u"is full"}))
        return Cause::DiskFull;
    if (any({u"readonly database", u"read-only", u"read only"}))
        return Cause::ReadOnly;
    if (any({u"gone away", u"lost connection", u"can't connect", u"communication link"}))
        return Cause::ConnectionLost;
    if (any({u"malformed", u"not a database", u"marked as crashed"}))
        return Cause::Damaged;
    if (any({u"unique constraint", u"duplicate entry"}))
        return Cause::Duplicate;
    if (any({u"data too long", u"right truncat", u"string or blob too big"}))
        return Cause::TooLong;
    return Cause::Other;
}

} // namespace

DbError::DbError(const QString &message, const QString &driverText, const QString &statement,
                 const QString &nativeCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_driverText(driverText),
      m_statement(statement), m_nativeCode(nativeCode), m_cause(classify(nativeCode, driverText))
{
}

DbError::DbError(const QString &message, const QSqlError &error, const QString &statement)
    : DbError(message, error.text(), statement, error.nativeErrorCode())
{
}

DbError::Cause DbError::classify(const QString &nativeCode, const QString &driverText)
{
    bool numeric = false;
    const int code = nativeCode.trimmed().toInt(&numeric);
    Cause cause = Cause::Other;
    if (numeric && code > 0)
        cause = code < 1000 ? fromSqliteCode(code) : fromMariaDbCode(code);
    else if (nativeCode.trimmed().size() == 5)
        cause = fromSqlState(nativeCode.trimmed());
    return cause != Cause::Other ? cause : fromText(driverText);
}

QString DbError::causeText(Cause cause)
{
    switch (cause) {
    case Cause::Other:
        return {};
    case Cause::Locked:
        return u"La base de datos esta ocupada: otra estacion estaba guardando datos y no "
               u"termino a tiempo. Espere unos segundos y repita la operacion."_s;
    case Cause::DiskFull:
        return u"No queda espacio en el disco de la base de datos. Libere espacio en ese disco "
               u"(o avise al administrador del servidor) y repita la operacion."_s;
    case Cause::ReadOnly:
        return u"La base de datos no admite cambios en este momento (archivo o conexion de solo "
               u"lectura). Revise los permisos del archivo de la base de datos o avise al "
               u"administrador."_s;
    case Cause::ConnectionLost:
        return u"Se perdio la conexion con el servidor de la base de datos. Compruebe la red y que "
               u"el servidor este en marcha, y repita la operacion; si vuelve a fallar, cierre y "
               u"abra de nuevo el programa."_s;
    case Cause::Damaged:
        return u"La base de datos esta dañada o el archivo no es una base de datos. Avise al "
               u"administrador para restaurarla desde una copia de seguridad."_s;
    case Cause::Duplicate:
        return u"Ya existe un registro con esos datos y no se puede repetir. Cambie los datos y "
               u"repita la operacion."_s;
    case Cause::TooLong:
        return u"Un dato es mas largo de lo que admite la base de datos. Acorte el texto y repita "
               u"la operacion."_s;
    }
    return {};
}

QString DbError::userText() const
{
    QString text = m_message;
    const QString explanation = causeText(m_cause);
    if (!explanation.isEmpty())
        text += u"\n\n"_s + explanation;
    if (!m_driverText.trimmed().isEmpty())
        text += u"\n\nDetalle: "_s + m_driverText.trimmed();
    return text;
}

ConfigError::ConfigError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

} // namespace quendra
