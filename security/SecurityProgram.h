/*
 * Declares securityProgram(), which returns the security ProgramInfo by value.
 */
#pragma once

#include "frame/ProgramInfo.h"

namespace quendra {

ProgramInfo securityProgram();

} // namespace quendra
