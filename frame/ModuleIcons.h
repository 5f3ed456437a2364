#pragma once

#include <QIcon>

namespace quendra {

// Pictures for the launcher's module buttons, drawn in the suite's colours.
enum class ModuleIcon { Audit, Sales, Inventory, Security, Exit };

QIcon moduleIcon(ModuleIcon which, int size = 48);

} // namespace quendra
