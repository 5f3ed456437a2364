#include "TfrmMen_Inv.h"

#include "InventoryProgram.h"

namespace quendra {

TfrmMen_Inv::TfrmMen_Inv(QWidget *parent) : MainWindowBase(inventoryProgram(), parent) {}

} // namespace quendra
