#pragma once

#include <QString>
#include <stdexcept>

namespace quendra {

// The one error type of database work: the driver's text and the statement
// that failed, shown once by the window that started the action.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &driverText = {}, const QString &statement = {});

    const QString &message() const { return m_message; }
    const QString &driverText() const { return m_driverText; }
    const QString &statement() const { return m_statement; }
    // Spanish text for a message box.
    QString userText() const;

private:
    QString m_message;
    QString m_driverText;
    QString m_statement;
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
