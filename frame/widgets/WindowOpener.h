#pragma once

class QAction;
class QWidget;

namespace quendra {

class MainWindowBase;

// The program's main window a child window belongs to, if any.
MainWindowBase *mainWindowOf(QWidget *widget);

// Shows a child window next to `from`: inside the program's frame when there is
// one, else on its own. The menu entry (if given) stays disabled while the
// window lives, whichever way it is shown.
void openTiedWindow(QWidget *from, QAction *entry, QWidget *window);

// Closes a child window together with the frame's sub-window around it.
void closeWindow(QWidget *window);
// Closes the child window `part` is in (a list inside a window closes the window).
void closeWindowOf(QWidget *part);

} // namespace quendra
