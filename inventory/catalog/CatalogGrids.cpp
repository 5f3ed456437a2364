/*
 * Fills the two detail grids of the catalog editors from paged queries. Each load attaches a
 * PagedGrid to the view once and sets a parameterised statement with its key column. It then reads
 * the first page, or the page around a kept product, shows the named columns and selects a row.
 * currentValue reads one column of the current row back from the model, which is how the editors
 * find the key to open.
 */
#include "catalog/CatalogGrids.h"

#include "frame/widgets/PagedGrid.h"
#include "frame/widgets/PagedQueryModel.h"

#include <QSqlRecord>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

QList<GridColumn> CatalogGrids::presentationColumns()
{
    return {{u"ID_PPS"_s, u"ID#"_s},
            {u"NOM_PPS"_s, u"Nombre"_s},
            {u"DDT_PPS"_s, u"Detalle Directo"_s, true},
            {u"PRC_PPS"_s, u"Precio"_s},
            {u"APL_PPS"_s, u"Aprc. en Lista"_s, true},
            {u"DSC_PPS"_s, u"Descripcion"_s}};
}

QList<GridColumn> CatalogGrids::productColumns()
{
    return {{u"ID_PDT"_s, u"ID#"_s},          {u"NOM_PDT"_s, u"Nombre"_s},
            {u"UND_PDT"_s, u"Unidad"_s},      {u"APL_PDT"_s, u"Aprc. en Lista"_s, true},
            {u"PRC_PDT"_s, u"Precio"_s},      {u"BLI_PDT"_s, u"Bal. Inicial"_s},
            {u"BLM_PDT"_s, u"Bal. Minimo"_s}, {u"VEX_PDT"_s, u"Val. Existencia"_s, true},
            {u"DSC_PDT"_s, u"Descripcion"_s}};
}

namespace {

// Shows the model in the grid, reading more as it scrolls, the first time.
void attach(PagedQueryModel &model, QTableView &view)
{
    // PagedGrid::of finds a grid already attached, so reloading the same view never adds a second
    // one.
    if (!PagedGrid::of(&view))
        new PagedGrid(&view, &model);
}

void selectRow(QTableView &view, const PagedQueryModel &model, int row, const QString &keyColumn)
{
    // A row out of range, such as row 0 on an empty result, leaves the current index untouched.
    if (row >= 0 && row < model.rowCount())
        view.setCurrentIndex(model.index(row, model.record().indexOf(keyColumn)));
}

} // namespace

void CatalogGrids::loadPresentations(PagedQueryModel &model, QTableView &view,
                                     const QSqlDatabase &db, int classificationId)
{
    attach(model, view);
    model.setStatement(db, PageStatement(u"SELECT DAT_PPS.* FROM DAT_PPS WHERE COD_PPP = ?"_s,
                                         {classificationId}, {u"ID_PPS"_s}));
    model.loadFirst();
    showColumns(view, model, presentationColumns());
    selectRow(view, model, 0, u"ID_PPS"_s);
}

void CatalogGrids::loadProducts(PagedQueryModel &model, QTableView &view, const QSqlDatabase &db,
                                int classificationId, int presentationId)
{
    attach(model, view);
    // The product selected before the reload is read first, since setStatement replaces the rows
    // it came from.
    const QVariant keep = currentValue(view, u"ID_PDT"_s);
    model.setStatement(db, PageStatement(u"SELECT DAT_PDT.*, DAT_UND.NOM_UND AS UND_PDT FROM "
                                         u"DAT_PDT LEFT JOIN DAT_UND ON DAT_UND.ID_UND = "
                                         u"DAT_PDT.COD_UND WHERE DAT_PDT.COD_PPP = ? AND "
                                         u"DAT_PDT.COD_PPS = ?"_s,
                                         {classificationId, presentationId}, {u"ID_PDT"_s}));
    std::optional<QVariantList> position;
    // The kept id is looked up under the new statement; when it is no longer listed, the grid
    // starts from the first page at row 0.
    if (keep.isValid())
        position = model.positionOf(u"ID_PDT"_s, keep);
    int row = 0;
    if (position)
        row = model.loadAround(*position);
    else
        model.loadFirst();
    showColumns(view, model, productColumns());
    selectRow(view, model, row, u"ID_PDT"_s);
}

QVariant CatalogGrids::currentValue(const QTableView &view, const QString &column)
{
    // An invalid value comes back when the view has no paged model or no current row; callers test
    // isValid.
    const auto *model = qobject_cast<const PagedQueryModel *>(view.model());
    const QModelIndex index = view.currentIndex();
    if (!model || !index.isValid())
        return {};
    return model->record(index.row()).value(column);
}

} // namespace quendra
