#pragma once

class QTableView;

namespace quendra {

class PagedQueryModel;

// Makes a loaded row the grid's current one (the nearest when out of range),
// in its first shown column.
void selectGridRow(QTableView &grid, const PagedQueryModel &model, int row);

} // namespace quendra
