#include "DbError.h"

using namespace Qt::StringLiterals;

namespace quendra {

DbError::DbError(const QString &message, const QString &driverText, const QString &statement)
    : std::runtime_error(message.toStdString()), m_message(message), m_driverText(driverText),
      m_statement(statement)
{
}

QString DbError::userText() const
{
    QString text = m_message;
    if (!m_driverText.isEmpty())
        text += u"\n\n"_s + m_driverText;
    return text;
}

ConfigError::ConfigError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

} // namespace quendra
