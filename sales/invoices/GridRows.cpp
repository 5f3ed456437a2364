/*
 * Makes a row current, clamped into the loaded range (row 12 of 10 rows becomes 9), in the first
 * visible column; an empty model is left untouched.
 */
#include "GridRows.h"

#include "frame/widgets/PagedQueryModel.h"

#include <QTableView>

namespace quendra {

void selectGridRow(QTableView &grid, const PagedQueryModel &model, int row)
{
    if (model.rowCount() == 0)
        return;
    int column = 0;
    while (column < model.columnCount() && grid.isColumnHidden(column))
        ++column;
    grid.setCurrentIndex(model.index(std::clamp(row, 0, model.rowCount() - 1), column));
}

} // namespace quendra
