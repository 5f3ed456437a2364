#pragma once

#include <QString>
#include <stdexcept>

namespace quendra {

// A save or a deletion the data does not allow (a telephone another customer
// has, a row invoices still name). Thrown inside the transaction, so whatever
// was written goes back; the window shows the message and stays as it was.
class RowRefusal : public std::runtime_error
{
public:
    explicit RowRefusal(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace quendra
