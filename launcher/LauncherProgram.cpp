#include "LauncherProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo launcherProgram()
{
    ProgramInfo p;
    p.applicationTitle = u"Integrador"_s;
    p.windowName = u"TfrmMen_ITG"_s;
    p.caption = u"Quendra®"_s;
    p.loginModuleName = u"Quendra®"_s;
    p.logoutModuleName = u"Quendra®"_s;
    p.timerName = u"tmrIntegrador"_s;
    p.statusBarName = u"stbIntegrador"_s;
    p.menuName = u"menIntegrador"_s;
    p.gaugeMaximum = 100;
    p.progressCalls = 10;
    p.menuCount = 1;
    p.mdi = false;
    return p;
}

} // namespace quendra
