/*
 * Declares salesProgram, the ProgramInfo both sales main windows use.
 */
#pragma once

#include "frame/ProgramInfo.h"

namespace quendra {

ProgramInfo salesProgram();

} // namespace quendra
