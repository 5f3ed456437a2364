/*
 * Declares the ProgramInfo factory that both audit main windows pass to MainWindowBase.
 */
#pragma once

#include "frame/ProgramInfo.h"

namespace quendra {

ProgramInfo auditProgram();

} // namespace quendra
