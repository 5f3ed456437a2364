/*
 * Registers the sales query windows under their menu entry names. Each opener checks that a
 * session is active and that the entry's group limit allows the user, then opens a
 * SalesQueryWindow tied to the menu entry. The period sales entry first passes through
 * AuditorPasswordDialog and opens its window only after a granted authorisation.
 */
#include "QueryWindows.h"

#include "AuditorPasswordDialog.h"
#include "SalesMainWindow.h"
#include "SalesMenus.h"
#include "SalesQueryWindow.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

int groupLimitOf(const QString &entryName)
{
    for (const SalesMenuEntry &e : salesMenuEntries()) {
        if (e.name == entryName)
            return e.groupLimit;
    }
    // A name missing from the menu list gets group limit 0.
    return 0;
}

bool allowed(SalesMainWindow &main, const QString &entryName)
{
    return main.sessionActive() && main.allowGroup(groupLimitOf(entryName));
}

void addQuery(SalesWindowOpeners &openers, const QString &entryName, SalesQueryDef (*definition)())
{
    // The definition function runs each time the window opens, not when it is registered.
    openers.insert(entryName, [entryName, definition](SalesMainWindow &main, QAction *entry) {
        if (allowed(main, entryName))
            main.openTied(entry, new SalesQueryWindow(main, definition()));
    });
}

// The period's figures only after an auditor's password. The dialog holds the
// menu entry while it is open and hands it to the period window when it has
// gone, so the entry stays disabled until the period window closes.
void openPeriodSales(SalesMainWindow &main, QAction *entry)
{
    if (!allowed(main, u"VentasporPeriodo1"_s))
        return;
    const SalesQueryDef def = salesqueries::periodSales();
    auto *dialog = new AuditorPasswordDialog(main.database(), main.IDU_Act, def.caption);
    // Shared so the flag outlives the dialog. authorized sets it, and the destroyed handler reads
    // it.
    auto granted = std::make_shared<bool>(false);
    QObject::connect(dialog, &AuditorPasswordDialog::authorized, dialog,
                     [granted] { *granted = true; });
    main.openTied(entry, dialog);
    QPointer<SalesMainWindow> window(&main);
    QPointer<QAction> guarded(entry);
    // With main as context the handler is dropped if the main window goes first. The QPointers
    // still guard against the entry or window being gone.
    QObject::connect(dialog, &QObject::destroyed, &main, [window, guarded, granted] {
        if (!*granted || !window || !guarded)
            return;
        // Disabled at once so the entry cannot be clicked in the gap before the deferred open.
        guarded->setEnabled(false);
        // If the session ended meanwhile, the entry is enabled again instead of opening the
        // window.
        QTimer::singleShot(0, window, [window, guarded] {
            if (window && guarded && window->sessionActive())
                window->openTied(guarded,
                                 new SalesQueryWindow(*window, salesqueries::periodSales()));
            else if (guarded)
                guarded->setEnabled(true);
        });
    });
}

} // namespace

void addQueryWindows(SalesWindowOpeners &openers)
{
    addQuery(openers, u"Resumen1"_s, salesqueries::invoiceSummary);
    addQuery(openers, u"EstadodeOrdenes1"_s, salesqueries::customerOrders);
    addQuery(openers, u"VentasDiarias1"_s, salesqueries::dailySales);
    addQuery(openers, u"VentasDiariasGrupo1"_s, salesqueries::groupSales);
    openers.insert(u"VentasporPeriodo1"_s, openPeriodSales);
}

} // namespace quendra
