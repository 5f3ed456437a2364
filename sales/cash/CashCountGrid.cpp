/*
 * Builds the list options shared by every cash-count grid: one select over DAT_CDE joined to
 * DAT_TRN for the shift name, narrowed to EST_CDE = 1 when the Shape asks for valid counts only,
 * with the columns and captions the Shape names. The constructor hands these options to
 * MaintenanceList and then gives the three amount columns money formatting.
 */
#include "CashCountGrid.h"

#include "SalesMainWindow.h"
#include "ValueTextDelegate.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QStringList MoneyColumns = {u"MTE_CDE"_s, u"MPG_CDE"_s, u"MTT_CDE"_s};

MaintenanceList::Options optionsFor(const CashCountGrid::Shape &shape)
{
    // Captions are looked up by column name; a column missing from this table gets an empty
    // caption.
    static const QHash<QString, QString> captions = {
        {u"ID_CDE"_s, u"Codigo"_s},          {u"FCH_CDE"_s, u"Fecha"_s},
        {u"TRN_CDE"_s, u"Turno"_s},          {u"MTE_CDE"_s, u"Monto en Efectivo"_s},
        {u"MPG_CDE"_s, u"Monto de Pagos"_s}, {u"MTT_CDE"_s, u"Monto con Tarjeta"_s},
    };
    MaintenanceList::Options o;
    o.objectName = shape.objectName;
    o.caption = shape.caption;
    // The LEFT JOIN keeps a count whose shift row is gone, showing an empty TRN_CDE.
    o.selectSql = u"SELECT C.ID_CDE, C.FCH_CDE, T.NOM_TRN AS TRN_CDE, C.MTE_CDE, C.MPG_CDE,"
                  " C.MTT_CDE, C.EST_CDE FROM DAT_CDE C"
                  " LEFT JOIN DAT_TRN T ON T.ID_TRN = C.COD_TRN"_s;
    if (shape.validOnly)
        o.selectSql += u" WHERE C.EST_CDE = 1"_s;
    o.keyColumn = u"ID_CDE"_s;
    for (const QString &column : shape.columns)
        o.columns.append({column, captions.value(column)});
    o.searchName = shape.searchName;
    o.searchCaption = u"Cuadres - Buscar"_s;
    o.searchLabel = u"ID# Cuadre:"_s;
    return o;
}

} // namespace

CashCountGrid::CashCountGrid(SalesMainWindow &main, const Shape &shape)
    : MaintenanceList(main.database(), optionsFor(shape)), m_main(main)
{
    // This runs after the base class is built, because it needs the grid and the model's record to
    // find the money columns by name.
    ValueTextDelegate::applyMoney(*grid(), model()->record(), MoneyColumns);
}

} // namespace quendra
