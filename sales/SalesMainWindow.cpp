#include "SalesMainWindow.h"

#include "SalesProgram.h"

namespace quendra {

SalesMainWindow::SalesMainWindow(QWidget *parent) : MainWindowBase(salesProgram(), parent) {}

} // namespace quendra
