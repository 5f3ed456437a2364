/*
 * Describes the inventory program to the shared frame: its title, window and control names, the
 * progress gauge settings, the five datasets it lists, no local shift file and three menus.
 */
#include "InventoryProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo inventoryProgram()
{
    return {
        .applicationTitle = u"Inventario"_s,
        .windowName = u"TfrmMen_Inv"_s,
        .controlStem = u"Inventario"_s,
        .gaugeMaximum = 120,
        .progressCalls = 12,
        .datasets =
            {
                {u"DAT_UND"_s, false, false},
                {u"DAT_PDT"_s, false, false},
                {u"DAT_TRN"_s, false, false},
                {u"DAT_ICT"_s, false, false},
                {u"ICT_DTA"_s, false, false},
            },
        .localShift = LocalShiftFile::None,
        .menuCount = 3,
    };
}

} // namespace quendra
