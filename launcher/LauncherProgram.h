/*
 * Gives the launcher's ProgramInfo.
 */
#pragma once

#include "frame/ProgramInfo.h"

namespace quendra {

ProgramInfo launcherProgram();

} // namespace quendra
