/*
 * Registers the menu entries for shifts, the shift change and cash counts in the opener table,
 * keyed by action name. Each opener first requires an active session and allowGroup with the
 * entry's limit. Most then construct the window and give it to openTied. CuadredeEfectivo1 instead
 * leaves the checks and the opening to CashCountEditor::generate.
 */
#include "CashWindows.h"

#include "CashCountEditor.h"
#include "CashCountList.h"
#include "CashCountVoid.h"
#include "SalesMainWindow.h"
#include "shifts/ShiftChangeDialog.h"
#include "shifts/ShiftList.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// An opener for a window that needs only the main window, for groups up to `limit`.
template <class Window> SalesWindowOpener opening(int limit)
{
    return [limit](SalesMainWindow &main, QAction *entry) {
        // A refused session or group opens nothing here and shows no message.
        if (!main.sessionActive() || !main.allowGroup(limit))
            return;
        main.openTied(entry, new Window(main));
    };
}

} // namespace

void addCashWindows(SalesWindowOpeners &openers)
{
    openers.insert(u"Turnos1"_s, opening<ShiftList>(3));
    openers.insert(u"CambiodeTurno1"_s, opening<ShiftChangeDialog>(5));
    // Generating a count allows the same group limit as the shift change, 5, where the list and
    // void windows allow 3.
    openers.insert(u"CuadredeEfectivo1"_s, [](SalesMainWindow &main, QAction *entry) {
        if (main.sessionActive() && main.allowGroup(5))
            CashCountEditor::generate(main, entry);
    });
    openers.insert(u"CuadredeEfectivo2"_s, opening<CashCountList>(3));
    openers.insert(u"CuadredeEfectivo3"_s, opening<CashCountVoid>(3));
}

} // namespace quendra
