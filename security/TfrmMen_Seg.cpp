#include "TfrmMen_Seg.h"

#include "SecurityProgram.h"

namespace quendra {

TfrmMen_Seg::TfrmMen_Seg(QWidget *parent) : MainWindowBase(securityProgram(), parent) {}

} // namespace quendra
