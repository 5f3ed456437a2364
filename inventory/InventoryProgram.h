/*
 * Declares the function that returns the inventory program's settings.
 */
#pragma once

#include "frame/ProgramInfo.h"

namespace quendra {

ProgramInfo inventoryProgram();

} // namespace quendra
