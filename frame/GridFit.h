#pragma once

class QWidget;

namespace quendra {

// Widens every grid column of the window that is narrower than its heading
// or the values it shows (within reason), so no heading shows cut ("adre de
// Tu" for "Cuadre de Turno") and no value hides its end.
void fitColumnsToHeadings(QWidget *window);

// The width the window needs to show every column of its grids, with what
// surrounds the grids (side buttons, margins); 0 when it has no grid.
int widthForGridColumns(QWidget *window);

} // namespace quendra
