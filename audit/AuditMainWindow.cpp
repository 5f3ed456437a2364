#include "AuditMainWindow.h"

#include "AuditProgram.h"

namespace quendra {

AuditMainWindow::AuditMainWindow(QWidget *parent) : MainWindowBase(auditProgram(), parent) {}

} // namespace quendra
