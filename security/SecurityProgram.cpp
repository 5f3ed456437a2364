/*
 * Supplies the fixed ProgramInfo that the security main windows pass to MainWindowBase: titles,
 * names, progress settings, the USR_USG and DAT_USR datasets and a menu count.
 */
#include "SecurityProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo securityProgram()
{
    return {
        .applicationTitle = u"Seguridad"_s,
        .windowName = u"TfrmMen_Seg"_s,
        .controlStem = u"Seguridad"_s,
        .logoutModuleName = u"Seguriad"_s,
        .gaugeMaximum = 300,
        .progressCalls = 30,
        .datasets =
            {
                {u"USR_USG"_s, false, false},
                {u"DAT_USR"_s, false, false},
            },
        .localShift = LocalShiftFile::None,
        .menuCount = 3,
    };
}

} // namespace quendra
