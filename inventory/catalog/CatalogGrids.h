#pragma once

#include "frame/widgets/ModelQuery.h"

#include <QSqlDatabase>

class QSqlQueryModel;
class QTableView;

namespace quendra {

// The detail grids of the catalog editors: presentations of a classification
// and products of a presentation. Loading throws DbError.
class CatalogGrids
{
public:
    static QList<GridColumn> presentationColumns();
    static QList<GridColumn> productColumns();
    static void loadPresentations(QSqlQueryModel &model, QTableView &view, const QSqlDatabase &db,
                                  int classificationId);
    static void loadProducts(QSqlQueryModel &model, QTableView &view, const QSqlDatabase &db,
                             int classificationId, int presentationId);
    // The value of a column in the grid's current row (or invalid).
    static QVariant currentValue(const QTableView &view, const QString &column);
};

} // namespace quendra
