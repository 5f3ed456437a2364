/*
 * Turns clock ticks into shift-end prompts. everySecond raises the first prompt once and sets the
 * running flag, and everyTenMinutes counts follow-ups only while that flag is set. Both accept
 * methods clear the flag, so the next per-second check can prompt again.
 */
#include "ShiftReminder.h"

using namespace Qt::StringLiterals;

namespace quendra {

ShiftReminder::Prompt ShiftReminder::everySecond(const ShiftClock &shift, const QDateTime &now,
                                                 bool shiftChangeAvailable)
{
    // While follow-ups run, the first prompt is not repeated, so a shift that stays over does not
    // prompt every second.
    if (m_running || !shiftChangeAvailable || !shift.isOver(now))
        return Prompt::None;
    m_running = true;
    return Prompt::Ended;
}

ShiftReminder::Prompt ShiftReminder::everyTenMinutes(const ShiftClock &shift, const QDateTime &now,
                                                     bool shiftChangeAvailable)
{
    if (!m_running)
        return Prompt::None;
    ++m_count;
    // When no shift change is available, the follow-up stays MinutesAgo even long after the end.
    return shift.isLongOver(now) && shiftChangeAvailable ? Prompt::LongAgo : Prompt::MinutesAgo;
}

void ShiftReminder::acceptedFirst()
{
    m_running = false;
    m_count = 0;
}

QString ShiftReminder::text(Prompt prompt, const QString &shiftName) const
{
    const QString question = u"\r\nDesea cambiar de turno ahora?"_s;
    switch (prompt) {
    case Prompt::Ended:
        return u"El turno: "_s + shiftName + u", TERMINO."_s + question;
    case Prompt::LongAgo:
        return u"El turno: "_s + shiftName +
               u", TERMINO hace mucho tiempo si no cambia de turno se cerrara el Sistema."_s +
               question;
    case Prompt::MinutesAgo:
        // m_count was already raised by everyTenMinutes, so the first follow-up reads 10 minutos
        // and the third reads 30.
        return u"El turno: "_s + shiftName + u", TERMINO hace "_s + QString::number(m_count * 10) +
               u" minutos."_s + question;
    case Prompt::None:
        break;
    }
    return {};
}

} // namespace quendra
