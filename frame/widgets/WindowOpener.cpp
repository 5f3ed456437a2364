/*
 * Finds the program's main window by walking up the parent widgets. Opens child windows inside its
 * multi-document area when there is one, or as separate windows otherwise, keeping a menu entry
 * tied to the window either way. Closes a window together with any sub-window that frames it.
 */
#include "WindowOpener.h"

#include "frame/MainWindowBase.h"
#include "frame/MenuEntryTie.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>

namespace quendra {

MainWindowBase *mainWindowOf(QWidget *widget)
{
    // Starts at the widget itself, so a main window finds itself.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *main = qobject_cast<MainWindowBase *>(w))
            return main;
    }
    return nullptr;
}

void openTiedWindow(QWidget *from, QAction *entry, QWidget *window)
{
    // Both a main window and its multi-document area are needed; otherwise the window opens on its
    // own.
    if (MainWindowBase *main = mainWindowOf(from); main && main->mdiArea()) {
        main->openTied(entry, window);
        return;
    }
    tieToMenuEntry(entry, window);
    window->show();
}

void closeWindowOf(QWidget *part)
{
    QWidget *window = part;
    // Climbs until a top-level widget or a widget directly inside a sub-window.
    while (!window->isWindow() && !qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        window = window->parentWidget();
    closeWindow(window);
}

void closeWindow(QWidget *window)
{
    // Closing the frame closes the window inside it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        sub->close();
        return;
    }
    window->close();
}

} // namespace quendra
