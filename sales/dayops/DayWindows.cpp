/*
 * Registers the day windows' openers under their names, each built by one template that checks the
 * session and the user's group before constructing the window.
 */
#include "DayWindows.h"

#include "DayChangeWindow.h"
#include "InvoiceMoveWindow.h"
#include "SalesMainWindow.h"
#include "VoidWindow.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "receipts/SequenceList.h"

#include <type_traits>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Supervisors and above.
constexpr int SupervisorGroups = 3;

template <class Window> SalesWindowOpener supervisorWindow()
{
    return [](SalesMainWindow &main, QAction *entry) {
        if (!main.sessionActive() || !main.allowGroup(SupervisorGroups))
            return;
        try {
            // Chosen at compile time: a window that can be built from a reference to the main
            // window gets one, any other gets a pointer.
            if constexpr (std::is_constructible_v<Window, SalesMainWindow &>)
                main.openTied(entry, new Window(main));
            else
                main.openTied(entry, new Window(&main));
        } catch (const DbError &e) {
            // A constructor that fails reading the database leaves nothing opened; the user sees
            // the error text instead.
            Messages::error(&main, e.userText());
        }
    };
}

} // namespace

void addDayWindows(SalesWindowOpeners &openers)
{
    openers.insert(u"Cambiodedia1"_s, supervisorWindow<DayChangeWindow>());
    openers.insert(u"Moverfacturasdedia1"_s, supervisorWindow<InvoiceMoveWindow>());
    openers.insert(u"Facturas3"_s, supervisorWindow<VoidWindow>());
    openers.insert(u"NumerodeComprobanteFiscal1"_s, supervisorWindow<SequenceList>());
}

} // namespace quendra
