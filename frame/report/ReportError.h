#pragma once

#include <QString>
#include <stdexcept>

namespace quendra {

// A report that cannot run: a missing file, a template that does not parse,
// an output that cannot be written, no printer to print on. The message is
// the Spanish text shown to the user and names the file involved.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace quendra
