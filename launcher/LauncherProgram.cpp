/*
 * Describes the launcher to the shared frame: its titles, its window name and a progress gauge of
 * 100 over 10 calls.
 */
#include "LauncherProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo launcherProgram()
{
    return {
        .applicationTitle = u"Integrador"_s,
        .windowName = u"TfrmMen_ITG"_s,
        .controlStem = u"Integrador"_s,
        .caption = u"Quendra®"_s,
        .gaugeMaximum = 100,
        .progressCalls = 10,
        .menuCount = 1,
        .mdi = false,
    };
}

} // namespace quendra
