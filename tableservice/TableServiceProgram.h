/*
 * Declares the program description shared by both table-service frames.
 */
#pragma once

#include "frame/ProgramInfo.h"

namespace quendra {

ProgramInfo tableServiceProgram();

} // namespace quendra
