#include "AuditProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo auditProgram()
{
    ProgramInfo p;
    p.applicationTitle = u"Auditoria"_s;
    p.windowName = u"TfrmMen_Aud"_s;
    p.caption = u"Auditoria"_s;
    p.loginModuleName = u"Auditoria"_s;
    p.logoutModuleName = u"Auditoria"_s;
    p.timerName = u"tmrAuditoria"_s;
    p.statusBarName = u"stbAuditoria"_s;
    p.menuName = u"menAuditoria"_s;
    p.gaugeMaximum = 280;
    p.progressCalls = 28;
    p.datasets = {
        {u"DAT_PMT"_s, false, false},
        {u"DAT_CMP"_s, true, false},
        {u"DAT_TRN"_s, false, false},
        {u"DAT_SCT"_s, false, false},
        {u"DAT_CLT"_s, false, false},
        {u"CLT_DTA"_s, false, false},
        {u"DAT_PDT"_s, false, false},
        {u"DAT_ACE"_s, false, false},
        {u"ACT_DTA"_s, false, false},
        {u"DAT_ACT"_s, false, false},
        {u"DAT_DVY"_s, false, false},
        {u"NCF_TIP"_s, false, false},
    };
    p.localShift = LocalShiftFile::None;
    p.menuCount = 4;
    return p;
}

} // namespace quendra
