/*
 * Describes the sales program to the frame base classes: its title, window and control names,
 * progress gauge, the datasets it loads with their two flags each, where its local shift file
 * lives, and its five menus. SalesMainWindow and TfrmMen_Ven both pass this to their base.
 */
#include "SalesProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo salesProgram()
{
    return {
        .applicationTitle = u"Ventas"_s,
        .windowName = u"TfrmMen_Ven"_s,
        .controlStem = u"Ventas"_s,
        .gaugeMaximum = 270,
        .progressCalls = 27,
        .datasets =
            {
                {u"LPM_CJA"_s, false, false},   {u"DAT_LPM"_s, true, true},
                {u"PMT_TIP"_s, false, false},   {u"PMT_OPR"_s, false, false},
                {u"DAT_TRN"_s, false, false},   {u"DAT_MND"_s, false, false},
                {u"DAT_PMT"_s, true, false},    {u"DAT_SPMT"_s, true, false},
                {u"DAT_CMP"_s, true, false},    {u"SCT_DST"_s, false, false},
                {u"DAT_SCT"_s, false, false},   {u"DAT_SCT"_s, false, false},
                {u"CLT_PCT"_s, false, false},   {u"DAT_CLT"_s, false, false},
                {u"CCMP_TDCL"_s, false, false}, {u"DAT_CCMP"_s, false, false},
                {u"DAT_RDQ"_s, false, false},   {u"DAT_PDT"_s, false, false},
                {u"DAT_CMT"_s, false, false},   {u"DAT_DVY"_s, false, false},
                {u"DAT_NCF"_s, false, false},   {u"NCF_TIP"_s, false, false},
                {u"NCF_TIP"_s, false, false},   {u"DAT_CDE"_s, false, false},
                {u"DAT_MSS"_s, false, false},
            },
        .localShift = LocalShiftFile::ProgramFolder,
        .menuCount = 5,
    };
}

} // namespace quendra
