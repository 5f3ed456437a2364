#include "InventoryProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo inventoryProgram()
{
    ProgramInfo p;
    p.applicationTitle = u"Inventario"_s;
    p.windowName = u"TfrmMen_Inv"_s;
    p.caption = u"Inventario"_s;
    p.loginModuleName = u"Inventario"_s;
    p.logoutModuleName = u"Inventario"_s;
    p.timerName = u"tmrInventario"_s;
    p.statusBarName = u"stbInventario"_s;
    p.menuName = u"menInventario"_s;
    p.gaugeMaximum = 120;
    p.progressCalls = 12;
    p.datasets = {
        {u"DAT_UND"_s, false, false},
        {u"DAT_PDT"_s, false, false},
        {u"DAT_TRN"_s, false, false},
        {u"DAT_ICT"_s, false, false},
        {u"ICT_DTA"_s, false, false},
    };
    p.localShift = LocalShiftFile::None;
    p.menuCount = 3;
    return p;
}

} // namespace quendra
