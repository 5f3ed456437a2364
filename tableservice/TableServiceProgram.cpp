#include "TableServiceProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo tableServiceProgram()
{
    ProgramInfo p;
    p.applicationTitle = u"Ventas Mesas"_s;
    p.windowName = u"TfrmMen_VMS"_s;
    p.caption = u"Ventas Mesas"_s;
    p.loginModuleName = u"Ventas Mesas"_s;
    p.logoutModuleName = u"Ventas Mesas"_s;
    p.timerName = u"tmrSalonex"_s;
    p.statusBarName = u"stbSalonex"_s;
    p.menuName = u"menSalonex"_s;
    p.gaugeMaximum = 300;
    p.progressCalls = 32;
    p.datasets = {
        {u"DAT_LPM"_s, true, true},
        {u"PMT_TIP"_s, false, false},
        {u"PMT_OPR"_s, false, false},
        {u"DAT_PMT"_s, true, false},
        {u"DAT_CMP"_s, true, false},
        {u"SCT_DST"_s, false, false},
        {u"DAT_SCT"_s, false, false},
        {u"DAT_SCT"_s, false, false},
        {u"CLT_PCT"_s, false, false},
        {u"DAT_CLT"_s, false, false},
        {u"CCMP_TDCL"_s, false, false},
        {u"DAT_CCMP"_s, false, false},
        {u"DAT_MSS"_s, false, false},
        {u"DAT_DVY"_s, false, false},
        {u"DAT_PDT"_s, false, false},
        {u"DAT_CMT"_s, false, false},
    };
    p.localShift = LocalShiftFile::Configured;
    p.menuCount = 5;
    return p;
}

} // namespace quendra
