#pragma once

#include "ShiftClock.h"

#include <QString>

namespace quendra {

// The reminder that the workstation's shift is over: asked once when the end
// passes, then every ten minutes until the shift is changed. It never closes
// anything by itself.
class ShiftReminder
{
public:
    enum class Prompt { None, Ended, MinutesAgo, LongAgo };

    // The per-second check: the first reminder when the shift is over and the
    // ten-minute follow-ups are not running yet (they start with it).
    Prompt everySecond(const ShiftClock &shift, const QDateTime &now, bool shiftChangeAvailable);
    // The ten-minute follow-up, while running.
    Prompt everyTenMinutes(const ShiftClock &shift, const QDateTime &now,
                           bool shiftChangeAvailable);
    // "Yes" to the first reminder: follow-ups stop and their count restarts.
    void acceptedFirst();
    // "Yes" to a follow-up: they stop.
    void acceptedFollowUp() { m_running = false; }

    bool followUpsRunning() const { return m_running; }
    int followUps() const { return m_count; }

    QString text(Prompt prompt, const QString &shiftName) const;

private:
    bool m_running = false;
    int m_count = 0; // TCON
};

} // namespace quendra
