#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

namespace quendra {

// Today and now for every window; tests pin it to a fixed moment.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void setFixed(const QDateTime &moment);
    static void reset();

private:
    static std::optional<QDateTime> s_fixed;
};

} // namespace quendra
