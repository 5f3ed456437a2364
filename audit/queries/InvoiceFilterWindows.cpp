/*
 * Builds the definitions of five invoice windows (history, summary, voided, delivery and receipt
 * invoices) from shared parts. Those parts are the invoice select with its lookups, the customer
 * and invoice grid columns, the money lists, the local-currency totals and a shift grouping. Each
 * builder fills in the detail select and its fixed state condition, and a period read from DAT_FAC
 * by invoice date. Where a window has one, the builder also fills the summary source, aggregates
 * and groupings, plus the report views and files FilterQueryWindow prints.
 */
#include "FilterWindowDef.h"
#include "common/AuditSql.h"
#include "invoicing/LocalSums.h"

using namespace Qt::StringLiterals;

namespace quendra::filterwindows {

namespace {

using Kind = FilterChoice::Kind;

// The fields are filled in declaration order: kind, text, label, column. The period fields stay
// empty, so the window's own period source is used.
FilterChoice byNumber(const QString &text, const QString &label, const QString &column)
{
    return {Kind::Number, text, label, column};
}

// With the default table, the choice filters DAT_FAC.COD_CLT.
FilterChoice byCustomer(const QString &table = u"DAT_FAC"_s)
{
    return byNumber(u"Por Cliente"_s, u"ID# Cliente:"_s, table + u".COD_CLT"_s);
}

// The Day and Range choices leave label and column empty, because they filter the window's
// dateColumn.
const FilterChoice ByDay{Kind::Day, u"Por Dia"_s};
const FilterChoice ByRange{Kind::Range, u"Desde - Hasta"_s};

// A listed invoice keeps its own amounts, beside the symbol of its currency.
const QString CurrencyColumns = u"DAT_FAC.COD_MND, DAT_MND.SBL_MND, "_s;
// This is a LEFT join, so an invoice whose currency row is missing still lists, with a null
// symbol.
const QString CurrencyJoin = u" LEFT JOIN DAT_MND ON DAT_MND.ID_MND = DAT_FAC.COD_MND"_s;
const GridColumn CurrencyColumn{u"SBL_MND"_s, u"Moneda"_s};

// Every column of an invoice with its customer, sub-customer, shift and
// users looked up; `customerJoin` is INNER for the lists that show the
// customer's sector, LEFT otherwise.
QString invoiceSelect(const QString &customerJoin, const QString &extraColumns = {},
                      const QString &extraJoins = {})
{
    // customerJoin is put in front of " JOIN DAT_CLT". "INNER" drops invoices without a matching
    // customer, while "LEFT" keeps them with null customer fields. extraColumns follows the user
    // name columns directly, so it begins with its own comma. extraJoins comes last, so it can
    // refer to DAT_CLT and the other tables joined here.
    return u"SELECT DAT_FAC.ID_FAC, DAT_FAC.IDN_FAC, DAT_FAC.COD_TFC, DAT_FAC.COD_MSS,"
           " DAT_FAC.COD_DVY, DAT_FAC.FCH_FAC, DAT_FAC.HRA_FAC, DAT_FAC.HRA2_FAC,"
           " DAT_FAC.TDE_FAC, DAT_FAC.COD_CLT, DAT_FAC.NOM_CLT, DAT_FAC.DCL_CLT,"
           " DAT_CLT.NOM_CLT AS CLT_FAC, DAT_CLT.COD_SCT, DAT_FAC.COD_SCLT,"
           " CLT_DTA.NOM_CLT AS SUB_CLT, DAT_FAC.COD_CCMP, DAT_FAC.DIR_FAC, DAT_FAC.COD_NCCL,"
           " DAT_FAC.STOT_FAC, DAT_FAC.DES_FAC, DAT_FAC.IMP_FAC, DAT_FAC.IMP2_FAC,"
           " DAT_FAC.PMT1_FAC, DAT_FAC.PMT12_FAC, DAT_FAC.PMT2_FAC, DAT_FAC.PMT22_FAC,"
           " DAT_FAC.TOT_FAC, DAT_FAC.PEF_FAC, DAT_FAC.PTR_FAC, DAT_FAC.NTR_FAC, DAT_FAC.FTR_FAC,"
           " DAT_FAC.TDV_FAC, DAT_FAC.EST_FAC, DAT_FAC.COD_TRN, DAT_TRN.NOM_TRN AS TRN_FAC,"
           " DAT_FAC.COD_CJA, DAT_FAC.COD_USR1, DAT_FAC.COD_USR2, DAT_FAC.VDF_FAC, "_s +
           CurrencyColumns + auditsql::userNameColumns() + extraColumns + u" FROM DAT_FAC "_s +
           customerJoin +
           u" JOIN DAT_CLT ON DAT_CLT.ID_CLT = DAT_FAC.COD_CLT"
           " LEFT JOIN CLT_DTA ON CLT_DTA.ID_SCLT = DAT_FAC.COD_SCLT"
           " LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_FAC.COD_TRN"_s +
           CurrencyJoin + auditsql::userNameJoins(u"DAT_FAC"_s) + extraJoins;
}

// The state kept by the history, summary, delivery and receipt lists. The voided list uses 'AN'
// instead.
const QString ValidInvoice = u"DAT_FAC.EST_FAC = 'FC'"_s;
const QString InvoiceDate = u"DAT_FAC.FCH_FAC"_s;
// Used as the summary source where a filter or grouping names a DAT_CLT column, and as the period
// source for "Por Sector".
const QString InvoicesWithCustomer =
    u"DAT_FAC INNER JOIN DAT_CLT ON DAT_CLT.ID_CLT = DAT_FAC.COD_CLT"_s;

// The three customer columns, shared by invoiceColumns and the summary and delivery grids.
QList<GridColumn> customerColumns()
{
    return {{u"COD_CLT"_s, u"ID. Cliente"_s},
            {u"DCL_CLT"_s, u"RNC o Cedula"_s},
            {u"CLT_FAC"_s, u"Cliente"_s}};
}

// withSector puts the Sector column right after the customer columns. The history passes true and
// the voided list passes false.
QList<GridColumn> invoiceColumns(bool withSector)
{
    QList<GridColumn> c = {
        {u"ID_FAC"_s, u"ID#"_s}, {u"FCH_FAC"_s, u"Fecha"_s}, {u"HRA_FAC"_s, u"Hora"_s}};
    c << customerColumns();
    if (withSector)
        c << GridColumn{u"COD_SCT"_s, u"Sector"_s};
    c << QList<GridColumn>{{u"SUB_CLT"_s, u"Sub-Cliente"_s},
                           {u"STOT_FAC"_s, u"Sub-Total"_s},
                           {u"DES_FAC"_s, u"Desc. %"_s},
                           {u"IMP_FAC"_s, u"ITBIS %"_s},
                           {u"IMP2_FAC"_s, u"ITBIS"_s},
                           {u"PMT1_FAC"_s, u"Parametro1"_s},
                           {u"PMT2_FAC"_s, u"Parametro2"_s},
                           {u"TOT_FAC"_s, u"Total"_s},
                           CurrencyColumn,
                           {u"PEF_FAC"_s, u"Pago en efectivo"_s},
                           {u"PTR_FAC"_s, u"Pago con tarjeta"_s},
                           {u"TDV_FAC"_s, u"Total devuelta"_s},
                           {u"EST_FAC"_s, u"Estado"_s},
                           {u"TRN_FAC"_s, u"Turno"_s},
                           {u"NOM1_USR"_s, u"Creada por"_s},
                           {u"NOM2_USR"_s, u"Ultima Modif. por"_s},
                           {u"VDF_FAC"_s, u"Valor Diferencia"_s}};
    return c;
}

// Shared by every invoice window, including those that select only some of these columns.
const QStringList InvoiceMoney = {u"STOT_FAC"_s, u"IMP2_FAC"_s,  u"PMT1_FAC"_s, u"PMT12_FAC"_s,
                                  u"PMT2_FAC"_s, u"PMT22_FAC"_s, u"TOT_FAC"_s,  u"PEF_FAC"_s,
                                  u"PTR_FAC"_s,  u"TDV_FAC"_s,   u"VDF_FAC"_s};
// invoiceTotals reads these by position 0 to 3, so their order must match its four sums.
const QStringList TotalsMoney = {u"TIMP_FAC"_s, u"TTOT_FAC"_s, u"TPEF_FAC"_s, u"TPTR_FAC"_s};

// In local currency, each invoice at its own rates, as the sales program adds them.
QString invoiceTotals()
{
    // Each sum gets the alias at its position. For example, IMP2_FAC is summed as TIMP_FAC, next
    // to the plain COUNT as CNT_FAC.
    const invoicing::LocalSums local(u"DAT_FAC"_s);
    return u"COUNT(DAT_FAC.ID_FAC) AS CNT_FAC, "_s +
           local.sum(u"DAT_FAC.IMP2_FAC"_s, TotalsMoney.at(0)) + u", "_s +
           local.sum(u"DAT_FAC.TOT_FAC"_s, TotalsMoney.at(1)) + u", "_s +
           local.sum(u"DAT_FAC.PEF_FAC"_s, TotalsMoney.at(2)) + u", "_s +
           local.sum(u"DAT_FAC.PTR_FAC"_s, TotalsMoney.at(3));
}

// Groups by shift and looks up the shift name by the group's alias. For example,
// byShift("COD_DOC", "NOM_DOC") joins "DAT_TRN.ID_TRN = S.COD_DOC".
SummaryGrouping byShift(const QString &keyAlias, const QString &nameAlias)
{
    return {u"DAT_FAC.COD_TRN"_s, keyAlias, nameAlias,
            u" LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = S."_s + keyAlias, u"DAT_TRN.NOM_TRN"_s};
}

// Every window here reads its period from DAT_FAC by invoice date. Only the report parameter named
// by view differs.
void setInvoicePeriod(FilterWindowDef &s, const QString &view)
{
    s.periodFrom = u"DAT_FAC"_s;
    s.periodDate = InvoiceDate;
    s.periodView = view;
}

} // namespace

FilterWindowDef invoiceHistory()
{
    FilterWindowDef s;
    s.objectName = u"TfrmCon_FAC"_s;
    s.caption = u"Consulta - Facturas - Historico de Facturas"_s;
    s.gridName = u"grdFacturas"_s;
    // The sector is a DAT_CLT column, so its period must be read from invoices joined to their
    // customers rather than from DAT_FAC alone.
    FilterChoice sector = byNumber(u"Por Sector"_s, u"ID# Sector:"_s, u"DAT_CLT.COD_SCT"_s);
    sector.periodFrom = InvoicesWithCustomer;
    sector.periodColumn = u"DAT_CLT.COD_SCT"_s;
    s.choices = {byCustomer(),
                 byNumber(u"Por Sub-Cliente"_s, u"ID# Sub-Cliente:"_s, u"DAT_FAC.COD_SCLT"_s),
                 sector, ByDay, ByRange};
    // INNER because the grid shows the customer's sector.
    s.detailSelect = invoiceSelect(u"INNER"_s);
    s.fixedCondition = ValidInvoice;
    s.dateColumn = InvoiceDate;
    // The output names of the select, by shift and then by invoice ID.
    s.orderColumns = {u"COD_TRN"_s, u"ID_FAC"_s};
    s.detailView = u"DAT_FAC"_s;
    s.columns = invoiceColumns(true);
    s.moneyColumns = InvoiceMoney;
    s.surchargeCaptions = true;
    setInvoicePeriod(s, u"FCH_FAC"_s);
    s.summaryFrom = InvoicesWithCustomer;
    s.summaryAggregates = invoiceTotals();
    // The four groupings follow the "Organizar:" order. All of them use the aliases COD_DOC and
    // NOM_DOC, so the summary rows have the same columns whatever is picked.
    s.groupings = {byShift(u"COD_DOC"_s, u"NOM_DOC"_s),
                   {u"DAT_FAC.COD_CLT"_s, u"COD_DOC"_s, u"NOM_DOC"_s,
                    u" LEFT JOIN DAT_CLT ON DAT_CLT.ID_CLT = S.COD_DOC"_s, u"DAT_CLT.NOM_CLT"_s},
                   {u"DAT_FAC.COD_SCLT"_s, u"COD_DOC"_s, u"NOM_DOC"_s,
                    u" LEFT JOIN CLT_DTA ON CLT_DTA.ID_SCLT = S.COD_DOC"_s, u"CLT_DTA.NOM_CLT"_s},
                   {u"DAT_CLT.COD_SCT"_s, u"COD_DOC"_s, u"NOM_DOC"_s,
                    u" LEFT JOIN DAT_SCT ON DAT_SCT.ID_SCT = S.COD_DOC"_s, u"DAT_SCT.NOM_SCT"_s}};
    s.summaryView = u"DAT_FAC1"_s;
    s.summaryMoney = TotalsMoney;
    // These four lists run in parallel with the groupings, organizeOrder, detailFiles and
    // summaryFiles. For example, "Por Cliente" (1) groups by DAT_FAC.COD_CLT, orders by COD_CLT
    // then ID_FAC, and prints rptFACH2 or rptFACH22.
    s.organize = {u"Por Turno"_s, u"Por Cliente"_s, u"Por Sub-Cliente"_s, u"Por Sector"_s};
    s.organizeOrder = {{u"COD_TRN"_s, u"ID_FAC"_s},
                       {u"COD_CLT"_s, u"ID_FAC"_s},
                       {u"COD_SCLT"_s, u"ID_FAC"_s},
                       {u"COD_SCT"_s, u"ID_FAC"_s}};
    s.detailFiles = {u"rptFACH.rav"_s, u"rptFACH2.rav"_s, u"rptFACH3.rav"_s, u"rptFACH4.rav"_s};
    s.summaryFiles = {u"rptFACH21.rav"_s, u"rptFACH22.rav"_s, u"rptFACH23.rav"_s,
                      u"rptFACH24.rav"_s};
    // Picking in "Ver:" or "Organizar:" filters at once, and generateReport filters again before
    // printing.
    s.filterOnChoice = true;
    return s;
}

FilterWindowDef invoiceSummary()
{
    FilterWindowDef s;
    s.objectName = u"TfrmCon_FAC2"_s;
    s.caption = u"Consulta - Resumen"_s;
    s.gridName = u"grdFacturas"_s;
    // There is no "Organizar:" here, so organizeIndex() is 0: one grouping, one detail file and
    // one summary file.
    s.choices = {byCustomer(), ByDay, ByRange};
    // INNER because the grid shows the Sector column.
    s.detailSelect = invoiceSelect(u"INNER"_s);
    s.fixedCondition = ValidInvoice;
    s.dateColumn = InvoiceDate;
    s.orderColumns = {u"COD_TRN"_s, u"ID_FAC"_s};
    s.detailView = u"DAT_FAC2"_s;
    s.columns = {{u"ID_FAC"_s, u"ID#"_s}, {u"FCH_FAC"_s, u"Fecha"_s}, {u"HRA_FAC"_s, u"Hora"_s}};
    s.columns << customerColumns();
    s.columns << QList<GridColumn>{{u"COD_SCT"_s, u"Sector"_s},
                                   {u"SUB_CLT"_s, u"Sub-Cliente"_s},
                                   {u"TOT_FAC"_s, u"Total"_s},
                                   CurrencyColumn,
                                   {u"TRN_FAC"_s, u"Turno"_s}};
    s.moneyColumns = InvoiceMoney;
    setInvoicePeriod(s, u"FCH_FAC2"_s);
    // Plain DAT_FAC is enough here, because the fixed condition, "Por Cliente" and the date all
    // name DAT_FAC columns.
    s.summaryFrom = u"DAT_FAC"_s;
    s.summaryAggregates = invoiceTotals();
    // The aliases are the detail's own, COD_TRN and TRN_FAC.
    s.groupings = {byShift(u"COD_TRN"_s, u"TRN_FAC"_s)};
    s.summaryView = u"DAT_FAC21"_s;
    s.summaryMoney = TotalsMoney;
    s.detailFiles = {u"rptFACR.rav"_s};
    s.summaryFiles = {u"rptFACR2.rav"_s};
    return s;
}

FilterWindowDef voidedInvoices()
{
    FilterWindowDef s;
    s.objectName = u"TfrmCon_FAC3"_s;
    s.caption = u"Consulta - Facturas - Anuladas"_s;
    s.gridName = u"grdFacturas"_s;
    s.choices = {byCustomer(), ByDay, ByRange};
    // LEFT keeps voided invoices whose customer has no match. With no summary files, the report
    // never asks for the summary.
    s.detailSelect = invoiceSelect(u"LEFT"_s);
    s.fixedCondition = u"DAT_FAC.EST_FAC = 'AN'"_s;
    s.dateColumn = InvoiceDate;
    s.orderColumns = {u"COD_TRN"_s, u"ID_FAC"_s};
    s.detailView = u"DAT_FAC3"_s;
    s.columns = invoiceColumns(false);
    s.moneyColumns = InvoiceMoney;
    s.surchargeCaptions = true;
    setInvoicePeriod(s, u"FCH_FAC3"_s);
    s.detailFiles = {u"rptFACA.rav"_s};
    return s;
}

FilterWindowDef deliveryOrders()
{
    // What each order is worth to its delivery person: the price of its
    // sector's distance class, from the first parameters row.
    const QString value = u"CASE WHEN DAT_SCT.COD_DST = 1 THEN PMT.PDC_PMT WHEN DAT_SCT.COD_DST = 2"
                          " THEN PMT.PDL_PMT ELSE 0.0001 END"_s;
    // The sector comes through DAT_CLT, so these joins only work after invoiceSelect's customer
    // join. PMT is the one DAT_PMT row with the lowest ID_PMT, attached to every invoice by "ON 1
    // = 1".
    const QString joins = u" LEFT JOIN DAT_DVY ON DAT_DVY.ID_DVY = DAT_FAC.COD_DVY"
                          " LEFT JOIN DAT_SCT ON DAT_SCT.ID_SCT = DAT_CLT.COD_SCT"
                          " LEFT JOIN (SELECT PDC_PMT, PDL_PMT FROM DAT_PMT"
                          " WHERE ID_PMT = (SELECT MIN(ID_PMT) FROM DAT_PMT)) PMT ON 1 = 1"_s;
    FilterWindowDef s;
    s.objectName = u"TfrmCon_FAC4"_s;
    s.caption = u"Consulta - Facturas - Delivery"_s;
    s.gridName = u"grdFacturas"_s;
    s.choices = {byCustomer(), ByDay, ByRange};
    // Adds the delivery person's name, the sector name and the order's value as VAL_DVY.
    s.detailSelect = invoiceSelect(
        u"INNER"_s, u", DAT_DVY.NOM_DVY AS DVY_FAC, DAT_SCT.NOM_SCT, "_s + value + u" AS VAL_DVY"_s,
        joins);
    s.fixedCondition = u"DAT_FAC.COD_TFC = 2 AND DAT_FAC.EST_FAC = 'FC'"_s;
    s.dateColumn = InvoiceDate;
    // By delivery person, then by invoice ID.
    s.orderColumns = {u"COD_DVY"_s, u"ID_FAC"_s};
    s.detailView = u"DAT_FAC4"_s;
    s.columns = {{u"ID_FAC"_s, u"ID#"_s},
                 {u"COD_TFC"_s, u"Tipo de Factura"_s},
                 {u"DVY_FAC"_s, u"Delivery"_s},
                 {u"NOM_SCT"_s, u"Sector"_s},
                 {u"VAL_DVY"_s, u"Val. Delivery"_s},
                 {u"FCH_FAC"_s, u"Fecha"_s},
                 {u"HRA_FAC"_s, u"Hora"_s},
                 {u"HRA2_FAC"_s, u"Hora Sal."_s},
                 {u"TDE_FAC"_s, u"Tiempo de Entrega"_s}};
    s.columns << customerColumns();
    s.columns << QList<GridColumn>{{u"SUB_CLT"_s, u"Sub-Cliente"_s},
                                   {u"STOT_FAC"_s, u"Sub-Total"_s},
                                   {u"IMP2_FAC"_s, u"ITBIS"_s},
                                   {u"PMT12_FAC"_s, u"Parametro1"_s},
                                   {u"PMT22_FAC"_s, u"Parametro2"_s},
                                   {u"TOT_FAC"_s, u"Total"_s},
                                   CurrencyColumn,
                                   {u"PEF_FAC"_s, u"Pago en efectivo"_s},
                                   {u"PTR_FAC"_s, u"Pago con tarjeta"_s},
                                   {u"NTR_FAC"_s, u"No. Tarjeta"_s},
                                   {u"FTR_FAC"_s, u"Fch. Ven. Tarj."_s},
                                   {u"TDV_FAC"_s, u"Total devuelta"_s},
                                   {u"EST_FAC"_s, u"Estado"_s},
                                   {u"TRN_FAC"_s, u"Turno"_s},
                                   {u"NOM1_USR"_s, u"Creada por"_s},
                                   {u"NOM2_USR"_s, u"Ultima Modif. por"_s}};
    s.moneyColumns = InvoiceMoney;
    // The order's value is shown and printed as money too.
    s.moneyColumns << u"VAL_DVY"_s;
    setInvoicePeriod(s, u"FCH_FAC6"_s);
    // The summary reuses the same joins, so the sector and PMT inside value resolve in the grouped
    // query. InvoicesWithCustomer supplies the DAT_CLT those joins need.
    s.summaryFrom = InvoicesWithCustomer + joins;
    // COUNT skips invoices with a null delivery person. SUM adds each order's value.
    s.summaryAggregates = u"COUNT(DAT_FAC.COD_DVY) AS CNT_FAC, SUM("_s + value + u") AS TVAL_DVY"_s;
    // Groups by delivery person and joins the name after grouping, so the summary rows carry
    // COD_DVY and DVY_FAC.
    s.groupings = {{u"DAT_FAC.COD_DVY"_s, u"COD_DVY"_s, u"DVY_FAC"_s,
                    u" LEFT JOIN DAT_DVY ON DAT_DVY.ID_DVY = S.COD_DVY"_s, u"DAT_DVY.NOM_DVY"_s}};
    s.summaryView = u"DAT_FAC41"_s;
    s.summaryMoney = {u"TVAL_DVY"_s};
    s.detailFiles = {u"rptFACD.rav"_s};
    s.summaryFiles = {u"rptFACD2.rav"_s};
    return s;
}

FilterWindowDef receiptInvoices()
{
    FilterWindowDef s;
    s.objectName = u"TfrmCon_FAC7"_s;
    s.caption = u"Consulta - Facturas con NCF"_s;
    s.gridName = u"grdFacturas"_s;
    s.choices = {byCustomer(),
                 byNumber(u"Por Compañia"_s, u"ID# Compañia:"_s, u"DAT_FAC.COD_CCMP"_s), ByDay,
                 ByRange};
    // Made out to the customer under receipt type 1, to the company otherwise.
    s.detailSelect =
        u"SELECT DAT_FAC.ID_FAC, DAT_FAC.IDN_FAC, DAT_FAC.FCH_FAC, DAT_FAC.HRA_FAC,"
        " DAT_FAC.COD_NCCL, DAT_FAC.COD_CLT, DAT_FAC.COD_CCMP, DAT_FAC.STOT_FAC,"
        " DAT_FAC.IMP2_FAC, DAT_FAC.PMT12_FAC, DAT_FAC.TOT_FAC, DAT_FAC.COD_TRN,"
        " DAT_TRN.NOM_TRN AS TRN_FAC, DAT_FAC.COD_USR1, DAT_FAC.COD_USR2, "_s +
        CurrencyColumns + auditsql::userNameColumns() +
        u", DAT_NCF.COD_TIP, COALESCE(NCF_CTL.NCF_NCF, '') AS NCF_FAC,"
        " CASE WHEN DAT_NCF.COD_TIP = 1 THEN DAT_CLT.NOM_CLT ELSE DAT_CCMP.NOM_CCMP END"
        " AS NOM_FAC,"
        " CASE WHEN DAT_NCF.COD_TIP = 1 THEN DAT_CLT.DCL_CLT ELSE DAT_CCMP.DCL_CCMP END"
        " AS DCL_FAC"
        " FROM DAT_FAC LEFT JOIN NCF_CTL ON NCF_CTL.ID_NCCL = DAT_FAC.COD_NCCL"
        " AND NCF_CTL.USD_NCF = 1"
        " LEFT JOIN DAT_NCF ON DAT_NCF.ID_NCF = NCF_CTL.COD_NCF"
        " LEFT JOIN DAT_CLT ON DAT_CLT.ID_CLT = DAT_FAC.COD_CLT"
        " LEFT JOIN DAT_CCMP ON DAT_CCMP.ID_CCMP = DAT_FAC.COD_CCMP"
        " LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_FAC.COD_TRN"_s +
        CurrencyJoin + auditsql::userNameJoins(u"DAT_FAC"_s);
    s.fixedCondition = ValidInvoice;
    s.dateColumn = InvoiceDate;
    // Orders by receipt number. Invoices without a used receipt carry '' here, from the COALESCE.
    s.orderColumns = {u"NCF_FAC"_s, u"ID_FAC"_s};
    s.detailView = u"DAT_FAC7"_s;
    // Only PMT12_FAC is shown. Without surchargeCaptions it keeps the caption "Parametro1".
    s.columns = {{u"ID_FAC"_s, u"ID#"_s},
                 {u"IDN_FAC"_s, u"Despacho"_s},
                 {u"NCF_FAC"_s, u"Numero de C.F."_s},
                 {u"FCH_FAC"_s, u"Fecha"_s},
                 {u"HRA_FAC"_s, u"Hora"_s},
                 {u"NOM_FAC"_s, u"Cliente"_s},
                 {u"DCL_FAC"_s, u"RNC o Cedula"_s},
                 {u"STOT_FAC"_s, u"Sub-Total"_s},
                 {u"IMP2_FAC"_s, u"ITBIS"_s},
                 {u"PMT12_FAC"_s, u"Parametro1"_s},
                 {u"TOT_FAC"_s, u"Total"_s},
                 CurrencyColumn,
                 {u"TRN_FAC"_s, u"Turno"_s}};
    s.moneyColumns = InvoiceMoney;
    // With no summary and no "Organizar:", the window prints the single file rptFACN.
    setInvoicePeriod(s, u"FCH_FAC9"_s);
    s.detailFiles = {u"rptFACN.rav"_s};
    return s;
}

} // namespace quendra::filterwindows
