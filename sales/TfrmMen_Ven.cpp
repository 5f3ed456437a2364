/*
 * A plain MainWindowBase frame given the sales ProgramInfo and nothing else.
 */
#include "TfrmMen_Ven.h"

#include "SalesProgram.h"

namespace quendra {

TfrmMen_Ven::TfrmMen_Ven(QWidget *parent) : MainWindowBase(salesProgram(), parent) {}

} // namespace quendra
