#include "TableServiceMainWindow.h"

#include "TableServiceProgram.h"

namespace quendra {

TableServiceMainWindow::TableServiceMainWindow(QWidget *parent)
    : MainWindowBase(tableServiceProgram(), parent)
{
}

} // namespace quendra
