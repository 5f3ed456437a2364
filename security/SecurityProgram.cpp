#include "SecurityProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo securityProgram()
{
    ProgramInfo p;
    p.applicationTitle = u"Seguridad"_s;
    p.windowName = u"TfrmMen_Seg"_s;
    p.caption = u"Seguridad"_s;
    p.loginModuleName = u"Seguridad"_s;
    p.logoutModuleName = u"Seguriad"_s;
    p.timerName = u"tmrSeguridad"_s;
    p.statusBarName = u"stbSeguridad"_s;
    p.menuName = u"menSeguridad"_s;
    p.gaugeMaximum = 300;
    p.progressCalls = 30;
    p.datasets = {
        {u"USR_USG"_s, false, false},
        {u"DAT_USR"_s, false, false},
    };
    p.localShift = LocalShiftFile::None;
    p.menuCount = 3;
    return p;
}

} // namespace quendra
