#include "catalog/CatalogGrids.h"

#include <QSqlQueryModel>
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

void CatalogGrids::loadPresentations(QSqlQueryModel &model, QTableView &view,
                                     const QSqlDatabase &db, int classificationId)
{
    loadModel(model, db, u"SELECT DAT_PPS.* FROM DAT_PPS WHERE COD_PPP = ? ORDER BY ID_PPS"_s,
              {classificationId});
    fetchAll(model);
    showColumns(view, model, presentationColumns());
    if (model.rowCount() > 0 && !view.currentIndex().isValid())
        view.setCurrentIndex(model.index(0, model.record().indexOf(u"ID_PPS"_s)));
}

void CatalogGrids::loadProducts(QSqlQueryModel &model, QTableView &view, const QSqlDatabase &db,
                                int classificationId, int presentationId)
{
    const int keep = currentValue(view, u"ID_PDT"_s).toInt();
    loadModel(model, db,
              u"SELECT DAT_PDT.*, DAT_UND.NOM_UND AS UND_PDT FROM DAT_PDT"
              " LEFT JOIN DAT_UND ON DAT_UND.ID_UND = DAT_PDT.COD_UND"
              " WHERE DAT_PDT.COD_PPP = ? AND DAT_PDT.COD_PPS = ? ORDER BY DAT_PDT.ID_PDT"_s,
              {classificationId, presentationId});
    fetchAll(model);
    showColumns(view, model, productColumns());
    const int column = model.record().indexOf(u"ID_PDT"_s);
    int row = 0;
    for (int i = 0; i < model.rowCount(); ++i) {
        if (model.data(model.index(i, column)).toInt() == keep)
            row = i;
    }
    if (model.rowCount() > 0)
        view.setCurrentIndex(model.index(row, column));
}

QVariant CatalogGrids::currentValue(const QTableView &view, const QString &column)
{
    const auto *model = qobject_cast<const QSqlQueryModel *>(view.model());
    const QModelIndex index = view.currentIndex();
    if (!model || !index.isValid())
        return {};
    return model->record(index.row()).value(column);
}

} // namespace quendra
