#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace quendra {

class SalesMainWindow;

// Opens the window of a menu entry (by the entry's objectName). The opener
// checks the group limit itself and ties the window to the entry, so the entry
// stays disabled while the window lives.
using SalesWindowOpener = std::function<void(SalesMainWindow &main, QAction *entry)>;
using SalesWindowOpeners = QHash<QString, SalesWindowOpener>;

// The customer and company editors opened in add mode from an invoice screen
// (origin 1 table account, 2 delivery, 3 in process): `saved` receives the new
// row's id, which the screen applies to its order.
struct PartyForms
{
    std::function<void(SalesMainWindow &main, QWidget *screen, int origin, const QString &phone,
                       std::function<void(int customer)> saved)>
        addCustomer;
    std::function<void(SalesMainWindow &main, QWidget *screen, int origin,
                       std::function<void(int company)> saved)>
        addCompany;
};

} // namespace quendra
