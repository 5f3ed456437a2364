/*
 * A main window built on the audit ProgramInfo that adds nothing of its own.
 */
#include "TfrmMen_Aud.h"

#include "AuditProgram.h"

namespace quendra {

TfrmMen_Aud::TfrmMen_Aud(QWidget *parent) : MainWindowBase(auditProgram(), parent) {}

} // namespace quendra
