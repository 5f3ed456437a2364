#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

namespace quendra {

// The one error type of database work: the driver's text and the statement
// that failed, shown once by the window that started the action.
class DbError : public std::runtime_error
{
public:
    // What the driver's code or text says happened, where the user can act on it.
    enum class Cause {
        Other,
        Locked,         // another station holds the database or the row
        DiskFull,       // no room left for the data
        ReadOnly,       // the database or the session refuses writes
        ConnectionLost, // the server went away or the network dropped
        Damaged,        // the file is not a database or is corrupt
        Duplicate,      // a unique key refused a second row
        TooLong,        // a value does not fit its column
    };

    DbError(const QString &message, const QString &driverText = {}, const QString &statement = {},
            const QString &nativeCode = {});
    DbError(const QString &message, const QSqlError &error, const QString &statement = {});

    const QString &message() const { return m_message; }
    const QString &driverText() const { return m_driverText; }
    const QString &statement() const { return m_statement; }
    const QString &nativeCode() const { return m_nativeCode; }
    Cause cause() const { return m_cause; }
    // Spanish text for a message box: what happened, what to do, then the
    // driver's own words as detail.
    QString userText() const;

    static Cause classify(const QString &nativeCode, const QString &driverText);
    // The sentence shown for a cause; empty for Other.
    static QString causeText(Cause cause);

private:
    QString m_message;
    QString m_driverText;
    QString m_statement;
    QString m_nativeCode;
    Cause m_cause = Cause::Other;
};

// Bad configuration: a missing file, a value that makes no sense.
class ConfigError : public std::runtime_error
{
public:
    explicit ConfigError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace quendra
