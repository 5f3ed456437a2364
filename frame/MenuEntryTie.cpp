/*
 * Ties a window's lifetime to the menu entry that opened it.
 */
#include "MenuEntryTie.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace quendra {

void tieToMenuEntry(QAction *entry, QWidget *window)
{
    // Without deletion on close, destroyed would not fire and the entry would stay disabled.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!entry)
        return;
    entry->setEnabled(false);
    QObject::connect(window, &QObject::destroyed, entry, [guarded = QPointer<QAction>(entry)] {
        if (guarded)
            guarded->setEnabled(true);
    });
}

} // namespace quendra
