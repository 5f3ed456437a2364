/*
 * Builds the plain base frame from the table-service program description.
 */
#include "TfrmMen_VMS.h"

#include "TableServiceProgram.h"

namespace quendra {

TfrmMen_VMS::TfrmMen_VMS(QWidget *parent) : MainWindowBase(tableServiceProgram(), parent) {}

} // namespace quendra
