/*
 * Registers the web report window's opener under "ReportesWEB1"; it opens a window only when a
 * session is active and allowGroup accepts SupervisorGroups.
 */
#include "ExportWindows.h"

#include "ExportWindow.h"
#include "SalesMainWindow.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Supervisors and above.
constexpr int SupervisorGroups = 3;

} // namespace

void addExportWindows(SalesWindowOpeners &openers)
{
    openers.insert(u"ReportesWEB1"_s, [](SalesMainWindow &main, QAction *entry) {
        if (main.sessionActive() && main.allowGroup(SupervisorGroups))
            main.openTied(entry, new ExportWindow(main));
    });
}

} // namespace quendra
