#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QAction;

namespace quendra {

class SalesMainWindow;

// Opens the window of a menu entry (by the entry's objectName). The opener
// checks the group limit itself and ties the window to the entry, so the entry
// stays disabled while the window lives.
using SalesWindowOpener = std::function<void(SalesMainWindow &main, QAction *entry)>;
using SalesWindowOpeners = QHash<QString, SalesWindowOpener>;

} // namespace quendra
