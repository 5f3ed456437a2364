/*
 * Describes four audit query windows as plain data: cancelled invoices, products removed from
 * invoices, the complaint register and cash counts. Each builder fills a FilterWindowDef field by
 * field and returns it by value. Nothing is shared between calls except the two constant choices.
 * Every window offers the same three filters in the same order: a number filter on one qualified
 * column, then one-day and from-to date filters. Each window pairs a detail SELECT with the date
 * column that belongs to those date filters. The grid, money and order columns refer to that
 * SELECT's result columns by their bare or aliased names.
 */
#include "FilterWindowDef.h"
#include "common/AuditSql.h"

using namespace Qt::StringLiterals;

namespace quendra::filterwindows {

namespace {

using Kind = FilterChoice::Kind;

// These are built once at namespace scope and copied into each window's choice list; they carry
// only a kind and a caption, unlike the number choices built inline.
const FilterChoice ByDay{Kind::Day, u"Por Dia"_s};
const FilterChoice ByRange{Kind::Range, u"Desde - Hasta"_s};

} // namespace

FilterWindowDef cancelledAccounts()
{
    FilterWindowDef s;
    s.objectName = u"TfrmCon_CLD"_s;
    s.caption = u"Consulta - Facturas - Canceladas"_s;
    s.gridName = u"grdFacturas"_s;
    // The number filter comes first, then the day and range choices, so the number filter sits at
    // the same position in every window of this file.
    s.choices = {{Kind::Number,
                  u"Por Usuario"_s,
                  u"ID# Usuario:"_s,
                  u"FAC_CLD.COD_USR"_s,
                  {},
                  u"FAC_CLD.COD_USR"_s},
                 ByDay,
                 ByRange};
    // Because the join to DAT_USR is an inner join, a cancelled invoice whose COD_USR matches no
    // user row is left out of the results entirely; it is not shown with an empty name.
    s.detailSelect =
        u"SELECT FAC_CLD.ID_FCC, FAC_CLD.COD_USR, DAT_USR.NMR_USR, FAC_CLD.FCH_FAC,"
        " FAC_CLD.HRA_FAC, FAC_CLD.COD_TFC, FAC_CLD.COD_MSS, FAC_CLD.COD_CTA, FAC_CLD.COD_CLT,"
        " FAC_CLD.TOT_FAC FROM FAC_CLD INNER JOIN DAT_USR ON DAT_USR.ID_USR = FAC_CLD.COD_USR"_s;
    s.dateColumn = u"FAC_CLD.FCH_FAC"_s;
    // These are bare names, unlike the qualified date column. Rows sort by date, then time, then
    // ID_FCC, which breaks ties between rows with the same date and time.
    s.orderColumns = {u"FCH_FAC"_s, u"HRA_FAC"_s, u"ID_FCC"_s};
    s.detailView = u"FAC_CLD"_s;
    s.columns = {{u"COD_USR"_s, u"Usuario"_s},
                 {u"NMR_USR"_s, u"Cancelada por"_s},
                 {u"FCH_FAC"_s, u"Fecha"_s},
                 {u"HRA_FAC"_s, u"Hora"_s},
                 {u"TOT_FAC"_s, u"Total"_s}};
    s.moneyColumns = {u"TOT_FAC"_s};
    s.periodFrom = u"FAC_CLD"_s;
    s.periodDate = u"FAC_CLD.FCH_FAC"_s;
    s.periodView = u"FCH_FAC4"_s;
    s.detailFiles = {u"rptFACC.rav"_s};
    return s;
}

FilterWindowDef removedProducts()
{
    FilterWindowDef s;
    s.objectName = u"TfrmCon_PDTE"_s;
    s.caption = u"Consulta - Productos Eliminados"_s;
    s.gridName = u"grdProductos"_s;
    s.choices = {{Kind::Number,
                  u"Por Factura"_s,
                  u"ID. Factura:"_s,
                  u"DAT_FAC.ID_FAC"_s,
                  {},
                  u"DAT_FAC.ID_FAC"_s},
                 ByDay,
                 ByRange};
    // Only lines taken off an order (type 1) carry an invoice in COD_FAC; the
    // other types carry a cancellation and never meet an invoice here.
    s.detailSelect = u"SELECT FAC_DTA2.ID_DTA, DAT_FAC.ID_FAC, DAT_FAC.FCH_FAC, FAC_DTA2.CTD_FAC,"
                     " FAC_DTA2.COD_PDT, DAT_PDT.IDN_PDT, FAC_DTA2.PDT_FAC, FAC_DTA2.PRE_FAC,"
                     " FAC_DTA2.VAL_FAC, FAC_DTA2.COD_USR1, FAC_DTA2.COD_USR2, "_s +
                     auditsql::userNameColumns() +
                     u" FROM FAC_DTA2 INNER JOIN DAT_FAC ON DAT_FAC.ID_FAC = FAC_DTA2.COD_FAC"
                     " AND FAC_DTA2.COD_TIP = 1"
                     " LEFT JOIN DAT_PDT ON DAT_PDT.ID_PDT = FAC_DTA2.COD_PDT"_s +
                     auditsql::userNameJoins(u"FAC_DTA2"_s);
    s.dateColumn = u"DAT_FAC.FCH_FAC"_s;
    // Ordering by ID_FAC and then ID_DTA keeps each invoice's removed lines together, in ID_DTA
    // order.
    s.orderColumns = {u"ID_FAC"_s, u"ID_DTA"_s};
    s.detailView = u"FAC_DTA"_s;
    // NOM1_USR and NOM2_USR are not in the explicit SELECT list. They have to be among the columns
    // that auditsql::userNameColumns() adds, so these names must match what that helper emits.
    s.columns = {{u"ID_FAC"_s, u"ID. Factura"_s},    {u"FCH_FAC"_s, u"Fecha"_s},
                 {u"CTD_FAC"_s, u"Cantidad"_s},      {u"IDN_PDT"_s, u"Codigo"_s},
                 {u"PDT_FAC"_s, u"Producto"_s},      {u"PRE_FAC"_s, u"Precio"_s},
                 {u"VAL_FAC"_s, u"Valor"_s},         {u"NOM1_USR"_s, u"Creada por"_s},
                 {u"NOM2_USR"_s, u"Eliminado por"_s}};
    s.moneyColumns = {u"PRE_FAC"_s, u"VAL_FAC"_s};
    s.periodFrom = u"DAT_FAC"_s;
    s.periodDate = u"DAT_FAC.FCH_FAC"_s;
    s.periodView = u"FCH_FAC5"_s;
    s.detailFiles = {u"rptPDTE.rav"_s};
    return s;
}

FilterWindowDef complaints()
{
    FilterWindowDef s;
    s.objectName = u"TfrmCon_RDQ"_s;
    s.caption = u"Consulta - Registro de Quejas"_s;
    s.gridName = u"grdQuejas"_s;
    s.choices = {{Kind::Number,
                  u"Por Cliente"_s,
                  u"ID# Cliente:"_s,
                  u"DAT_RDQ.COD_CLT"_s,
                  {},
                  u"DAT_RDQ.COD_CLT"_s},
                 ByDay,
                 ByRange};
    // The left join keeps complaints whose COD_CLT matches no client; for those rows the CLT_RDQ
    // alias is null rather than the row being dropped.
    s.detailSelect = u"SELECT DAT_RDQ.ID_RDQ, DAT_RDQ.FCH_RDQ, DAT_RDQ.COD_CLT,"
                     " DAT_CLT.NOM_CLT AS CLT_RDQ, DAT_RDQ.DSC_RDQ, DAT_RDQ.COD_USR1,"
                     " DAT_RDQ.COD_USR2 FROM DAT_RDQ"
                     " LEFT JOIN DAT_CLT ON DAT_CLT.ID_CLT = DAT_RDQ.COD_CLT"_s;
    s.dateColumn = u"DAT_RDQ.FCH_RDQ"_s;
    s.orderColumns = {u"ID_RDQ"_s};
    s.detailView = u"DAT_RDQ"_s;
    s.columns = {{u"ID_RDQ"_s, u"ID#"_s},
                 {u"FCH_RDQ"_s, u"Fecha"_s},
                 {u"COD_CLT"_s, u"ID. Cliente"_s},
                 {u"CLT_RDQ"_s, u"Cliente"_s},
                 {u"DSC_RDQ"_s, u"Descripcion"_s}};
    // No money columns are set for this window, since none of its listed columns is an amount.
    s.periodFrom = u"DAT_RDQ"_s;
    s.periodDate = u"DAT_RDQ.FCH_RDQ"_s;
    s.periodView = u"FCH_RDQ"_s;
    s.detailFiles = {u"rptRDQ.rav"_s};
    return s;
}

FilterWindowDef cashCounts()
{
    FilterWindowDef s;
    s.objectName = u"TfrmCon_CDE"_s;
    s.caption = u"Consulta - Cuadre de Efectivo"_s;
    s.gridName = u"grdCuadres"_s;
    s.choices = {{Kind::Number,
                  u"Por Turno"_s,
                  u"ID# Turno:"_s,
                  u"DAT_CDE.COD_TRN"_s,
                  {},
                  u"DAT_CDE.COD_TRN"_s},
                 ByDay,
                 ByRange};
    // Counted against invoiced: the balance of the count.
    s.detailSelect =
        u"SELECT DAT_CDE.ID_CDE, DAT_CDE.FCH_CDE, DAT_CDE.COD_TRN, DAT_TRN.NOM_TRN AS TRN_CDE,"
        " DAT_CDE.COD_CJA, DAT_CDE.MTE_CDE, DAT_CDE.MPG_CDE, DAT_CDE.MTT_CDE,"
        " DAT_CDE.MTE_CDE + DAT_CDE.MPG_CDE + DAT_CDE.MTT_CDE AS BAL_CDE, DAT_CDE.BEF_FAC,"
        " DAT_CDE.BTR_FAC, DAT_CDE.BEF_FAC + DAT_CDE.BTR_FAC AS TOT_FAC,"
        " (DAT_CDE.MTE_CDE + DAT_CDE.MPG_CDE + DAT_CDE.MTT_CDE)"
        " - (DAT_CDE.BEF_FAC + DAT_CDE.BTR_FAC) AS BAL_GEN, DAT_CDE.NPE_FAC, DAT_CDE.VPE_FAC,"
        " DAT_CDE.NDC_FAC, DAT_CDE.VDC_FAC, DAT_CDE.EST_CDE, DAT_CDE.COD_USR1,"
        " DAT_CDE.COD_USR2, "_s +
        auditsql::userNameColumns() +
        u" FROM DAT_CDE LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_CDE.COD_TRN"_s +
        auditsql::userNameJoins(u"DAT_CDE"_s);
    // A count still being counted is not a count yet.
    s.fixedCondition = u"DAT_CDE.EST_CDE <> 2"_s;
    s.dateColumn = u"DAT_CDE.FCH_CDE"_s;
    s.orderColumns = {u"ID_CDE"_s};
    s.detailView = u"DAT_CDE"_s;
    // BAL_CDE, TOT_FAC and BAL_GEN are computed in the SELECT. With cash 500, payments 100 and
    // card 300, the count is 900. With invoiced cash 550 and card 300, the invoiced total is 850,
    // so BAL_GEN is 900 - 850 = 50. A null in any operand makes the derived value null.
    s.columns = {{u"ID_CDE"_s, u"ID#"_s},
                 {u"FCH_CDE"_s, u"Fecha"_s},
                 {u"TRN_CDE"_s, u"Turno"_s},
                 {u"MTE_CDE"_s, u"Monto en Efectivo"_s},
                 {u"MPG_CDE"_s, u"Monto de Pagos"_s},
                 {u"MTT_CDE"_s, u"Monto con Tarjeta"_s},
                 {u"BAL_CDE"_s, u"Balance del Cuadre"_s},
                 {u"BEF_FAC"_s, u"Bal. en efectivo"_s},
                 {u"BTR_FAC"_s, u"Bal. en tarjeta"_s},
                 {u"TOT_FAC"_s, u"Tot. Facturado"_s},
                 {u"BAL_GEN"_s, u"Balance"_s},
                 {u"NOM1_USR"_s, u"Creado por"_s},
                 {u"NOM2_USR"_s, u"Ultima Modif. por"_s}};
    s.moneyColumns = {u"MTE_CDE"_s, u"MPG_CDE"_s, u"MTT_CDE"_s, u"BAL_CDE"_s, u"BEF_FAC"_s,
                      u"BTR_FAC"_s, u"TOT_FAC"_s, u"BAL_GEN"_s, u"VPE_FAC"_s, u"VDC_FAC"_s};
    s.periodFrom = u"DAT_CDE"_s;
    s.periodDate = u"DAT_CDE.FCH_CDE"_s;
    s.periodView = u"FCH_CDE"_s;
    s.detailFiles = {u"rptCDE.rav"_s};
    return s;
}

} // namespace quendra::filterwindows
