#pragma once

class QAction;
class QWidget;

namespace quendra {

// Keeps a menu entry disabled while the window it opened lives, so the window
// cannot be opened twice; the window is deleted when it closes.
void tieToMenuEntry(QAction *entry, QWidget *window);

} // namespace quendra
