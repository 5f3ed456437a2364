#pragma once

#include "frame/widgets/ModelQuery.h"

#include <QSqlDatabase>

class QTableView;

namespace quendra {

class PagedQueryModel;

// The detail grids of the catalog editors: presentations of a classification
// and products of a presentation, read a page at a time as the grid scrolls.
// Loading throws DbError.
class CatalogGrids
{
public:
    static QList<GridColumn> presentationColumns();
    static QList<GridColumn> productColumns();
    static void loadPresentations(PagedQueryModel &model, QTableView &view, const QSqlDatabase &db,
                                  int classificationId);
    // Stays on the product the grid had, when it is still listed.
    static void loadProducts(PagedQueryModel &model, QTableView &view, const QSqlDatabase &db,
                             int classificationId, int presentationId);
    // The value of a column in the grid's current row (or invalid).
    static QVariant currentValue(const QTableView &view, const QString &column);
};

} // namespace quendra
