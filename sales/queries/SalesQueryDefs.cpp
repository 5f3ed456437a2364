/*
 * Builds the five SalesQueryDef values that the sales query windows are made from, one function
 * per window. Each one starts from a default SalesQueryDef and sets only what differs: the
 * caption, the inputs shown, the salesfigures query run on "&Filtrar", the grid columns, the money
 * columns and the report files. The GridColumn constants below give windows that share a column
 * the same name and title.
 */
#include "SalesFigures.h"
#include "SalesQueryDef.h"

using namespace Qt::StringLiterals;

namespace quendra::salesqueries {

namespace {

// Columns used by more than one window. Each pairs the column name in the query's rows with its
// title in the grid.
const GridColumn Quantity{u"TCTD_FAC"_s, u"Cantidad"_s};
const GridColumn Product{u"PDT_FAC"_s, u"Producto"_s};
const GridColumn Value{u"TVAL_FAC"_s, u"Valor"_s};
const GridColumn Total{u"TOT_FAC"_s, u"Total"_s};
const GridColumn Currency{u"SBL_MND"_s, u"Moneda"_s};
const GridColumn InvoiceNumber{u"IDN_FAC"_s, u"No. Factura"_s};

} // namespace

SalesQueryDef dailySales()
{
    SalesQueryDef d;
    d.objectName = u"TfrmCon_VVTD"_s;
    d.caption = u"Consulta - Ventas Diarias"_s;
    d.dateLabel = u"Desde:"_s;
    d.secondDateLabel = u"Hasta:"_s;
    d.query = salesfigures::dailySales;
    d.gridName = u"grdVentas"_s;
    d.gridView = u"DAT_VVTD"_s;
    // These columns are read from the held view DAT_VVTD, so they must match that view's column
    // names.
    d.columns = {{u"FCH_FAC"_s, u"Fecha"_s}, Quantity, Product, Value};
    d.gridTopMargin = queryrows::gridTopBelow(2);
    d.moneyColumns = {u"TVAL_FAC"_s};
    // Two files make the report button ask the "Generalizado" question. Yes prints rptVVTD and No
    // prints rptVVTD2.
    d.reportFiles = {u"rptVVTD.rav"_s, u"rptVVTD2.rav"_s};
    return d;
}

SalesQueryDef groupSales()
{
    SalesQueryDef d;
    d.objectName = u"TfrmCon_VTDP2"_s;
    d.caption = u"Consulta - Ventas Diarias (Grupo)"_s;
    // Only this window sets a size. The others keep the base window's size, because a default
    // QSize is invalid and the window only resizes to a valid one.
    d.size = QSize(900, 520);
    d.dateLabel = u"Fch. Inicio:"_s;
    d.secondDateLabel = u"Fch. Fin:"_s;
    d.groups = true;
    d.query = salesfigures::groupSales;
    d.gridName = u"grdVentas"_s;
    d.gridView = u"DAT_VTD2"_s;
    d.columns = {Quantity, Product, Value, {u"TRN_FAC"_s, u"Turno"_s}};
    // Three rows above the grid leave height for the groups table, which placeInputs sizes as
    // gridTopMargin minus the first row's top, less 4.
    d.gridTopMargin = queryrows::gridTopBelow(3);
    d.moneyColumns = {u"TVAL_FAC"_s};
    d.reportFiles = {u"rptVTD_PDT.rav"_s};
    return d;
}

SalesQueryDef invoiceSummary()
{
    using Kind = SalesChoice::Kind;
    SalesQueryDef d;
    d.objectName = u"TfrmCon_FACR2"_s;
    d.caption = u"Consulta - Resumen"_s;
    // The order must follow SummaryChoice, because the chosen combo index reaches
    // salesfigures::invoiceSummary as SalesQueryInput::choice.
    d.choices = {{Kind::All, u"Todos"_s},
                 {Kind::Number, u"Por Cliente"_s, u"ID# Cliente:"_s},
                 {Kind::Day, u"Por Dia"_s, u"Dia:"_s},
                 {Kind::Range, u"Desde - Hasta"_s, u"Desde:"_s, u"Hasta:"_s}};
    d.query = salesfigures::invoiceSummary;
    d.reportQuery = salesfigures::summaryTotals;
    // There is no gridView, so the grid shows the paged list that invoiceSummary returns, not a
    // held view.
    d.gridName = u"grdFacturas"_s;
    d.columns = {InvoiceNumber,
                 {u"FCH_FAC"_s, u"Fecha"_s},
                 {u"DCL_CLT"_s, u"RNC o Cedula"_s},
                 {u"NOM_CLT"_s, u"Cliente"_s},
                 Total,
                 Currency};
    d.gridTopMargin = queryrows::gridTopBelow(2);
    // More columns are listed than the grid shows, because the report formats every view it prints
    // with this list, including the totals from summaryTotals.
    d.moneyColumns = {u"TOT_FAC"_s, u"IMP2_FAC"_s, u"PEF_FAC"_s,  u"PTR_FAC"_s,  u"TDV_FAC"_s,
                      u"VDF_FAC"_s, u"TIMP_FAC"_s, u"TTOT_FAC"_s, u"TPEF_FAC"_s, u"TPTR_FAC"_s};
    d.reportFiles = {u"rptFACR22.rav"_s, u"rptFACR21.rav"_s};
    d.reportButtonOffset = 121;
    return d;
}

SalesQueryDef periodSales()
{
    SalesQueryDef d;
    d.objectName = u"TfrmCon_VPP2"_s;
    d.caption = u"Consulta - Ventas por Periodo"_s;
    d.dateLabel = u"Fch. Inicio:"_s;
    d.secondDateLabel = u"Fch. Fin:"_s;
    d.query = salesfigures::periodSales;
    // There are no columns, so there is no grid. Each box reads its column from the first row of
    // DAT_VPP, and placeInputs stacks them one under the other.
    d.boxes = {{u"txtBalEfectivo"_s, u"Bal. en Efectivo:"_s, u"DAT_VPP"_s, u"BEF_FAC"_s},
               {u"txtBalTarjeta"_s, u"Bal. en Tarjeta:"_s, u"DAT_VPP"_s, u"BTR_FAC"_s},
               {u"txtTotFacturado"_s, u"Tot. Facturado:"_s, u"DAT_VPP"_s, u"TOT_FAC"_s}};
    d.moneyColumns = {u"BEF_FAC"_s, u"BTR_FAC"_s, u"TOT_FAC"_s};
    d.reportFiles = {u"rptVPP.rav"_s};
    return d;
}

SalesQueryDef customerOrders()
{
    SalesQueryDef d;
    d.objectName = u"TfrmCon_ODC"_s;
    d.caption = u"Consulta - Estado de Ordenes"_s;
    // One label and no second, so the window shows a single date and input() passes it as both
    // from and to.
    d.dateLabel = u"Fecha:"_s;
    d.phone = true;
    // The window opens empty, and the first query runs on "&Filtrar", after a telephone can be
    // typed.
    d.filterAtOpening = false;
    d.query = salesfigures::customerOrders;
    d.gridName = u"grdOrdenes"_s;
    d.columns = {{u"EST_ODC"_s, u"Estado"_s},
                 InvoiceNumber,
                 {u"HRA_FAC"_s, u"Hora"_s},
                 {u"HRA2_FAC"_s, u"Hora Fin"_s},
                 {u"CAJ_FAC"_s, u"Cajero"_s},
                 {u"NOM_DVY"_s, u"Delivery"_s},
                 {u"SUB_CLT"_s, u"Sub-Cliente"_s},
                 {u"DIR_FAC"_s, u"Direccion"_s},
                 {u"NOM_SCT"_s, u"Sector"_s},
                 Total,
                 Currency,
                 {u"PEF_FAC"_s, u"Pago en efectivo"_s},
                 {u"PTR_FAC"_s, u"Pago con tarjeta"_s},
                 {u"NTR_FAC"_s, u"No. Tarjeta"_s},
                 {u"FTR_FAC"_s, u"Vence"_s},
                 {u"TDV_FAC"_s, u"Devuelta"_s}};
    d.gridTopMargin = queryrows::gridTopBelow(2);
    // The customer's name comes from the first row of DAT_CLT. With no reportFiles set, this
    // window has no report button.
    d.boxes = {{u"txtCliente"_s, u"Cliente:"_s, u"DAT_CLT"_s, u"NOM_CLT"_s}};
    d.moneyColumns = {u"TOT_FAC"_s, u"PEF_FAC"_s, u"PTR_FAC"_s, u"TDV_FAC"_s};
    return d;
}

} // namespace quendra::salesqueries
