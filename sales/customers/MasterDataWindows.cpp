/*
 * Registers the menu openers of the master-data windows by entry name, and builds the two forms
 * the order screens use to add a customer or a company. Each opener checks the session and the
 * user's group before creating its window, then ties the window to the menu entry that opened it.
 */
#include "MasterDataWindows.h"

#include "CompanyList.h"
#include "CustomerList.h"
#include "SalesMainWindow.h"
#include "site/CompanyDataEditor.h"
#include "site/ComplaintList.h"
#include "site/DeliveryList.h"
#include "site/ParametersEditor.h"
#include "site/SectorList.h"
#include "site/TableList.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// A window opened from its menu entry, for the groups up to `groupLimit`.
template <class Window> SalesWindowOpener opener(int groupLimit)
{
    // The checks run before the window is built, so a refused user never gets one.
    return [groupLimit](SalesMainWindow &main, QAction *entry) {
        if (!main.sessionActive() || !main.allowGroup(groupLimit))
            return;
        main.openTied(entry, new Window(&main));
    };
}

// The same for a window that must read its rows first and may refuse to open.
template <class Window> SalesWindowOpener startingOpener(int groupLimit)
{
    return [groupLimit](SalesMainWindow &main, QAction *entry) {
        if (!main.sessionActive() || !main.allowGroup(groupLimit))
            return;
        auto *window = new Window(&main);
        // A window that fails to start is deleted before it is tied to the entry, so nothing is
        // shown.
        if (!window->start()) {
            delete window;
            return;
        }
        main.openTied(entry, window);
    };
}

} // namespace

void addMasterDataWindows(SalesWindowOpeners &openers)
{
    openers.insert(u"Lista1"_s, opener<CustomerList>(5));
    openers.insert(u"Sectores1"_s, opener<SectorList>(5));
    openers.insert(u"Companias1"_s, opener<CompanyList>(5));
    openers.insert(u"Mesas1"_s, opener<TableList>(4));
    openers.insert(u"Deliverys1"_s, opener<DeliveryList>(5));
    openers.insert(u"RegistrodeQuejas1"_s, opener<ComplaintList>(3));
    openers.insert(u"Parametros1"_s, startingOpener<ParametersEditor>(3));
    openers.insert(u"DatosdelaCompania1"_s, startingOpener<CompanyDataEditor>(3));
}

PartyForms masterDataPartyForms()
{
    // These adapters turn the plain int origin into PartyOrigin and discard the window
    // openForOrder returns; the company form is given an empty text and 0.
    return {[](SalesMainWindow &main, QWidget *screen, int origin, const QString &phone,
               std::function<void(int)> saved) {
                CustomerList::openForOrder(main, PartyOrigin(origin), phone, screen,
                                           std::move(saved));
            },
            [](SalesMainWindow &main, QWidget *screen, int origin, std::function<void(int)> saved) {
                CompanyList::openForOrder(main, PartyOrigin(origin), QString(), 0, screen,
                                          std::move(saved));
            }};
}

} // namespace quendra
