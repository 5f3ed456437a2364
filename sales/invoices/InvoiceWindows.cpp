#include "InvoiceWindows.h"

#include "InvoiceList.h"
#include "SalesMainWindow.h"
#include "dispatch/OrdersInProcessWindow.h"

#include <QAction>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

SalesWindowOpener ordersInProcess(OrdersInProcessWindow::Mode mode)
{
    return [mode](SalesMainWindow &main, QAction *entry) {
        if (!main.sessionActive() || !main.allowGroup(5))
            return;
        main.openTied(entry, new OrdersInProcessWindow(main, mode));
    };
}

void openInvoiceList(SalesMainWindow &main, QAction *entry)
{
    if (!main.sessionActive() || !main.allowGroup(3))
        return;
    auto *list = new InvoiceList(main);
    // No new delivery order while the list may reopen one. Closing the list
    // gives "&Delivery" back as it was, unless the session's menus were
    // switched off meanwhile (a logout closes the list too).
    if (QAction *delivery = main.entry(u"Delivery1"_s)) {
        const bool wasEnabled = delivery->isEnabled();
        delivery->setEnabled(false);
        QObject::connect(list, &QObject::destroyed, delivery,
                         [delivery, wasEnabled, window = QPointer<SalesMainWindow>(&main)] {
                             if (window && window->menusEnabled())
                                 delivery->setEnabled(wasEnabled);
                         });
    }
    main.openTied(entry, list);
}

} // namespace

void addInvoiceWindows(SalesWindowOpeners &openers)
{
    openers.insert(u"Facturas2"_s, &openInvoiceList);
    openers.insert(u"Despachos1"_s, ordersInProcess(OrdersInProcessWindow::Mode::Dispatch));
    openers.insert(u"DeliveryenProceso1"_s, ordersInProcess(OrdersInProcessWindow::Mode::Update));
}

} // namespace quendra
