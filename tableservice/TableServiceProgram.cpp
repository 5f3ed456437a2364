/*
 * Describes the Ventas Mesas program to the frame: its title, window and control names, startup
 * gauge values, the datasets it loads with two flags each, a configured local shift file and five
 * menus.
 */
#include "TableServiceProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

// Built anew on each call; TableServiceMainWindow and TfrmMen_VMS both construct their frames from
// it.
ProgramInfo tableServiceProgram()
{
    return {
        .applicationTitle = u"Ventas Mesas"_s,
        .windowName = u"TfrmMen_VMS"_s,
        .controlStem = u"Salonex"_s,
        .gaugeMaximum = 300,
        .progressCalls = 32,
        .datasets =
            {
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
            },
        .localShift = LocalShiftFile::Configured,
        .menuCount = 5,
    };
}

} // namespace quendra
