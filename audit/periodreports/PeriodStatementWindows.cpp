/*
 * Defines the six statement-driven period windows as PeriodStatementDef values. Each sets its
 * window options, a detail view whose statement is built from the chosen period, the grid columns
 * and the report buttons. Some also add other views, a side grid or surcharge captions. Every
 * statement is SQL with ? placeholders, and its binds must supply the period's first and last day
 * once for each between() clause, in the order the clauses appear in the text. Views that sum
 * amounts in local currency use Converted and set localSums, so the window reads them whole
 * instead of by page.
 */
#include "PeriodStatementDef.h"

#include "inventory/stock/ProductNames.h"
#include "invoicing/LocalSums.h"

using namespace Qt::StringLiterals;

namespace quendra::periodwindows {

namespace {

using Statement = auditsql::Statement;

// Returns the period's bounds repeated times times, in the pairs that between() expects. For
// example, times = 3 gives first, last, first, last, first, last, which fills three between()
// clauses in turn.
QVariantList twice(const Period &p, int times = 1)
{
    QVariantList binds;
    for (int i = 0; i < times; ++i)
        binds << p.first << p.last;
    return binds;
}

// Both ends are inclusive. between("X") gives "X >= ? AND X <= ?", which takes two binds.
QString between(const QString &column)
{
    return column + u" >= ? AND "_s + column + u" <= ?"_s;
}

// The first report button every window gets; inventoryOutput adds a second one of its own.
PeriodStatementDef::Report mainReport(const QString &file)
{
    return {u"cmdGenerar"_s, u"&Generar Reporte"_s, file};
}

// Invoice amounts added in local currency, each invoice at its own rates.
const invoicing::LocalSums Converted(u"DAT_FAC"_s);

// Every window names its main grid grdDatos.
PeriodWindow::Options options(const QString &name, const QString &caption)
{
    return {name, caption, u"grdDatos"_s};
}

} // namespace

// Quantities and values sold per shift and product over valid invoices, with values converted to
// local currency.
PeriodStatementDef dailySales()
{
    PeriodStatementDef s;
    s.options = options(u"TfrmCon_VTD"_s, u"Consulta - Ventas Diarias"_s);
    s.detail = {
        u"DAT_VTD"_s,
        [](const Period &p) {
            // Grouping happens in the subquery on ids only. Shift and product names are joined
            // afterwards, so a product whose name or unit is missing still keeps its row. The
            // outer select lists both TVAL_FAC and TVAL_FAC_X, the two columns a local sum takes.
            // The statement has one between() clause, so twice(p) supplies its two binds.
            return Statement{
                u"SELECT S.COD_TRN, DAT_TRN.NOM_TRN AS TRN_FAC, S.COD_PDT, "_s +
                    auditsql::productColumns() +
                    u", S.TCTD_FAC, S.TVAL_FAC, S.TVAL_FAC_X FROM (SELECT"
                    " DAT_FAC.COD_TRN, FAC_DTA.COD_PDT, SUM(FAC_DTA.CTD_FAC) AS TCTD_FAC, "_s +
                    Converted.sum(u"FAC_DTA.VAL_FAC"_s, u"TVAL_FAC"_s) +
                    u" FROM DAT_FAC INNER JOIN FAC_DTA"
                    " ON FAC_DTA.COD_FAC = DAT_FAC.ID_FAC WHERE DAT_FAC.EST_FAC = 'FC'"
                    " AND "_s +
                    between(u"DAT_FAC.FCH_FAC"_s) +
                    u" GROUP BY DAT_FAC.COD_TRN, FAC_DTA.COD_PDT) S"
                    " LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = S.COD_TRN"_s +
                    auditsql::productJoins(u"S.COD_PDT"_s),
                twice(p),
                {u"COD_TRN"_s, u"COD_PDT"_s}};
        },
        {u"TVAL_FAC"_s},
        true};
    // TVAL_FAC_X and COD_TRN are read but not shown.
    s.columns = {{u"TRN_FAC"_s, u"Turno"_s},        {u"COD_PDT"_s, u"Codigo"_s},
                 {u"PDT_FAC"_s, u"Producto"_s},     {u"SBL_PDT"_s, u"Unidad"_s},
                 {u"TCTD_FAC"_s, u"Cant. Total"_s}, {u"TVAL_FAC"_s, u"Val. Total (RD$)"_s}};
    s.periodView = u"FCH_VTD"_s;
    s.reports = {mainReport(u"rptVTD.rav"_s)};
    return s;
}

// A shift count checked against the system's figures. For example, a stock of 10 with 5 entered, 8
// sold and 1 taken out gives an expected count of 6.
PeriodStatementDef inventoryOutput()
{
    PeriodStatementDef s;
    s.options = options(u"TfrmCon_SPDT"_s, u"Consulta - Inventario - Salida de Inventario"_s);
    // Each count line beside the sales and adjustments of its count's date,
    // shift and product; sales count whatever the invoice's state.
    const QString expected = u"(COALESCE(ICT_DTA.EXT_PDT, 0) + COALESCE(ICT_DTA.ENT_ICT, 0))"
                             " - (COALESCE(SV.CTD, 0) + COALESCE(ICT_DTA.SEP_ICT, 0))"_s;
    s.detail = {
        u"DAT_SPDT"_s, [expected](const Period &p) {
            // The statement has three between() clauses in this order: the sales subquery, the
            // adjustments subquery and the outer WHERE, so twice(p, 3) supplies six binds. Both
            // subqueries are left-joined on date, shift and product, so a count line with no sales
            // or adjustments stays in the list, and COALESCE turns the missing sums into 0.
            // BAL_PDT is the counted amount minus the expected amount plus adjustments. For
            // example, counting 5 against an expected 6 with an adjustment of 1 gives a balance of
            // 0.
            return Statement{
                u"SELECT ICT_DTA.ID_DTA, ICT_DTA.COD_ICT, DAT_ICT.FCH_ICT, DAT_ICT.COD_TRN,"
                " DAT_TRN.NOM_TRN AS TRN_ICT, ICT_DTA.COD_PDT, DAT_PDT.IDN_PDT, "_s +
                    productDisplayNameSql() +
                    u" AS PDT_FAC, DAT_UND.SBL_UND AS SBL_PDT,"
                    " COALESCE(ICT_DTA.EXT_PDT, 0) AS EXT_PDT, COALESCE(ICT_DTA.RCP_ICT, 0)"
                    " AS RCP_ICT, COALESCE(ICT_DTA.ENT_ICT, 0) AS ENT_ICT,"
                    " COALESCE(SV.CTD, 0) AS SPV_ICT, COALESCE(ICT_DTA.SEP_ICT, 0) AS SEP_ICT,"
                    " COALESCE(ICT_DTA.CDR_ICT, 0) AS CDR_ICT, "_s +
                    expected +
                    u" AS SCDR_ICT, COALESCE(AJ.CTD, 0) AS CTD_ACT,"
                    " (COALESCE(ICT_DTA.CDR_ICT, 0) - ("_s +
                    expected +
                    u")) + COALESCE(AJ.CTD, 0) AS BAL_PDT"
                    " FROM DAT_ICT INNER JOIN ICT_DTA ON ICT_DTA.COD_ICT = DAT_ICT.ID_ICT"
                    " INNER JOIN DAT_PDT ON DAT_PDT.ID_PDT = ICT_DTA.COD_PDT"_s +
                    presentationJoinSql() +
                    u" LEFT JOIN DAT_UND ON DAT_UND.ID_UND = DAT_PDT.COD_UND"
                    " LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_ICT.COD_TRN"
                    " LEFT JOIN (SELECT DAT_FAC.FCH_FAC, DAT_FAC.COD_TRN, FAC_DTA.COD_PDT,"
                    " SUM(FAC_DTA.CTD_FAC) AS CTD FROM DAT_FAC INNER JOIN FAC_DTA"
                    " ON FAC_DTA.COD_FAC = DAT_FAC.ID_FAC WHERE "_s +
                    between(u"DAT_FAC.FCH_FAC"_s) +
                    u" GROUP BY DAT_FAC.FCH_FAC, DAT_FAC.COD_TRN, FAC_DTA.COD_PDT) SV"
                    " ON SV.FCH_FAC = DAT_ICT.FCH_ICT AND SV.COD_TRN = DAT_ICT.COD_TRN"
                    " AND SV.COD_PDT = ICT_DTA.COD_PDT"
                    " LEFT JOIN (SELECT DAT_ACT.FCH_ACT, DAT_ACT.COD_TRN, ACT_DTA.COD_PDT,"
                    " SUM(ACT_DTA.CTD_ACT) AS CTD FROM DAT_ACT INNER JOIN ACT_DTA"
                    " ON ACT_DTA.COD_ACT = DAT_ACT.ID_ACT WHERE "_s +
                    between(u"DAT_ACT.FCH_ACT"_s) +
                    u" GROUP BY DAT_ACT.FCH_ACT, DAT_ACT.COD_TRN, ACT_DTA.COD_PDT) AJ"
                    " ON AJ.FCH_ACT = DAT_ICT.FCH_ICT AND AJ.COD_TRN = DAT_ICT.COD_TRN"
                    " AND AJ.COD_PDT = ICT_DTA.COD_PDT WHERE "_s +
                    between(u"DAT_ICT.FCH_ICT"_s),
                twice(p, 3),
                {u"FCH_ICT"_s, u"COD_TRN"_s, u"ID_DTA"_s}};
        }};
    // ID_DTA and COD_TRN are selected for ordering but are not among the shown columns.
    s.columns = {{u"COD_ICT"_s, u"Cuadre de Turno"_s},
                 {u"FCH_ICT"_s, u"Fecha"_s},
                 {u"TRN_ICT"_s, u"Turno"_s},
                 {u"IDN_PDT"_s, u"Codigo"_s},
                 {u"PDT_FAC"_s, u"Producto"_s},
                 {u"SBL_PDT"_s, u"Unidad"_s},
                 {u"EXT_PDT"_s, u"Existencia"_s},
                 {u"RCP_ICT"_s, u"Recepcion"_s},
                 {u"ENT_ICT"_s, u"Entrada"_s},
                 {u"SPV_ICT"_s, u"Sal. por Ventas"_s},
                 {u"SEP_ICT"_s, u"Salida"_s},
                 {u"CDR_ICT"_s, u"Cuadre"_s},
                 {u"SCDR_ICT"_s, u"Cdr. del Sistema"_s},
                 {u"CTD_ACT"_s, u"Ajustes"_s},
                 {u"BAL_PDT"_s, u"Balance"_s}};
    // A count header per shift with the users' names. This view is not the side view, so it is
    // read only for the reports. The inner join drops counts whose shift row is missing.
    s.otherViews = {
        {u"DAT_ICT"_s, [](const Period &p) {
             return Statement{
                 u"SELECT DAT_ICT.ID_ICT, DAT_ICT.FCH_ICT, DAT_ICT.COD_TRN, DAT_TRN.NOM_TRN,"
                 " DAT_TRN.INI_TRN, DAT_TRN.FIN_TRN, DAT_ICT.EST_ICT, DAT_ICT.COD_USR1,"
                 " DAT_ICT.COD_USR2, "_s +
                     auditsql::userNameColumns() +
                     u" FROM DAT_ICT INNER JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_ICT.COD_TRN"_s +
                     auditsql::userNameJoins(u"DAT_ICT"_s) + u" WHERE "_s +
                     between(u"DAT_ICT.FCH_ICT"_s),
                 twice(p),
                 {u"FCH_ICT"_s, u"COD_TRN"_s, u"ID_ICT"_s}};
         }}};
    s.periodView = u"FCH_ICT"_s;
    // The summary report is printed from the same detail and other views as the main one; only the
    // report file differs.
    s.reports = {mainReport(u"rptSPDT.rav"_s),
                 {u"cmdGenerarRes"_s, u"&Generar Reporte (Resumen)"_s, u"rptSPDTR.rav"_s}};
    return s;
}

// Every invoice in the period regardless of state, with both surcharges and the invoice's currency
// symbol. This view does not set localSums, so the grid pages and the surcharges stay in each
// invoice's own currency. The Parametro captions are replaced through applySurchargeNames because
// surchargeCaptions is set.
PeriodStatementDef invoiceSurcharges()
{
    PeriodStatementDef s;
    s.options = options(u"TfrmCon_PFAC"_s, u"Consulta - Facturas - Parametros"_s);
    s.detail = {u"PMT_FAC"_s,
                [](const Period &p) {
                    return Statement{u"SELECT DAT_FAC.ID_FAC, DAT_FAC.FCH_FAC, DAT_FAC.PMT12_FAC,"
                                     " DAT_FAC.PMT22_FAC, DAT_MND.SBL_MND, DAT_FAC.EST_FAC"
                                     " FROM DAT_FAC LEFT JOIN DAT_MND"
                                     " ON DAT_MND.ID_MND = DAT_FAC.COD_MND WHERE "_s +
                                         between(u"DAT_FAC.FCH_FAC"_s),
                                     twice(p),
                                     {u"FCH_FAC"_s, u"ID_FAC"_s}};
                },
                {u"PMT12_FAC"_s, u"PMT22_FAC"_s}};
    s.columns = {{u"ID_FAC"_s, u"Codigo"_s},
                 {u"FCH_FAC"_s, u"Fecha"_s},
                 {u"PMT12_FAC"_s, u"Parametro1"_s},
                 {u"PMT22_FAC"_s, u"Parametro2"_s},
                 {u"SBL_MND"_s, u"Moneda"_s}};
    s.periodView = u"FCH_PMT"_s;
    s.reports = {mainReport(u"rptPFAC.rav"_s)};
    s.surchargeCaptions = true;
    return s;
}

// Valid invoices of type 1 summed per table in local currency, with the type 2 ones counted and
// summed separately in the side grid.
PeriodStatementDef salesPerTable()
{
    PeriodStatementDef s;
    s.options = options(u"TfrmCon_FAC5"_s, u"Consulta - Ventas - Generales"_s);
    s.detail = {u"DAT_FAC5"_s,
                [](const Period &p) {
                    // COUNT(COD_MSS) counts only non-null table codes, so the group of invoices
                    // without a table shows a count of 0 even though its total includes them.
                    return Statement{
                        u"SELECT S.COD_MSS, DAT_MSS.NOM_MSS, S.CNT_FAC, S.TTOT_FAC, S.TTOT_FAC_X"
                        " FROM (SELECT DAT_FAC.COD_MSS, COUNT(DAT_FAC.COD_MSS) AS CNT_FAC, "_s +
                            Converted.sum(u"DAT_FAC.TOT_FAC"_s, u"TTOT_FAC"_s) +
                            u" FROM DAT_FAC WHERE"
                            " DAT_FAC.COD_TFC = 1 AND DAT_FAC.EST_FAC = 'FC' AND "_s +
                            between(u"DAT_FAC.FCH_FAC"_s) +
                            u" GROUP BY DAT_FAC.COD_MSS) S"
                            " LEFT JOIN DAT_MSS ON DAT_MSS.ID_MSS = S.COD_MSS"_s,
                        twice(p),
                        {u"COD_MSS"_s}};
                },
                {u"TTOT_FAC"_s},
                true};
    s.columns = {{u"COD_MSS"_s, u"Mesa"_s},
                 {u"NOM_MSS"_s, u"Mesa"_s},
                 {u"CNT_FAC"_s, u"Cantidad"_s},
                 {u"TTOT_FAC"_s, u"Total (RD$)"_s}};
    // A single aggregate row with no order columns. COUNT(COD_DVY) leaves out invoices whose
    // COD_DVY is null.
    s.otherViews = {{u"DAT_FAC51"_s,
                     [](const Period &p) {
                         return Statement{u"SELECT COUNT(DAT_FAC.COD_DVY) AS CNT_FAC, "_s +
                                              Converted.sum(u"DAT_FAC.TOT_FAC"_s, u"TTOT_FAC"_s) +
                                              u" FROM DAT_FAC WHERE DAT_FAC.COD_TFC = 2"
                                              " AND DAT_FAC.EST_FAC = 'FC' AND "_s +
                                              between(u"DAT_FAC.FCH_FAC"_s),
                                          twice(p)};
                     },
                     {u"TTOT_FAC"_s},
                     true}};
    // load looks up this view among otherViews by name to fill the side grid, so the two strings
    // must match.
    s.sideView = u"DAT_FAC51"_s;
    s.sideGridName = u"grdDelivery"_s;
    s.sideColumns = {{u"CNT_FAC"_s, u"Cantidad Delivery"_s},
                     {u"TTOT_FAC"_s, u"Total Delivery (RD$)"_s}};
    s.periodView = u"FCH_FAC7"_s;
    s.reports = {mainReport(u"rptFACG.rav"_s)};
    return s;
}

// Cash adjustments listed in id order. The shift is left-joined, so an adjustment without a shift
// still appears with an empty shift name.
PeriodStatementDef cashAdjustments()
{
    PeriodStatementDef s;
    s.options = options(u"TfrmCon_ACE"_s, u"Consulta - Ajustes - Cuadre de Efectivo"_s);
    s.detail = {
        u"DAT_ACE"_s,
        [](const Period &p) {
            return Statement{
                u"SELECT DAT_ACE.ID_ACE, DAT_ACE.FCH_ACE, DAT_ACE.COD_TRN,"
                " DAT_TRN.NOM_TRN AS TRN_ACE, DAT_ACE.MNT_ACE, DAT_ACE.OBS_ACE,"
                " DAT_ACE.COD_USR1, DAT_ACE.COD_USR2, "_s +
                    auditsql::userNameColumns() +
                    u" FROM DAT_ACE LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_ACE.COD_TRN"_s +
                    auditsql::userNameJoins(u"DAT_ACE"_s) + u" WHERE "_s +
                    between(u"DAT_ACE.FCH_ACE"_s),
                twice(p),
                {u"ID_ACE"_s}};
        },
        {u"MNT_ACE"_s}};
    s.columns = {{u"ID_ACE"_s, u"ID#"_s},
                 {u"FCH_ACE"_s, u"Fecha"_s},
                 {u"TRN_ACE"_s, u"Turno"_s},
                 {u"MNT_ACE"_s, u"Monto"_s},
                 {u"OBS_ACE"_s, u"Observaciones"_s},
                 {u"NOM1_USR"_s, u"Creada por"_s},
                 {u"NOM2_USR"_s, u"Ultima Modif. por"_s}};
    s.periodView = u"FCH_ACE"_s;
    s.reports = {mainReport(u"rptACE.rav"_s)};
    return s;
}

// One row per adjustment line, ordered by adjustment and then by line, filtered on the date of the
// adjustment header. The inner join drops lines whose header is missing.
PeriodStatementDef shiftAdjustments()
{
    PeriodStatementDef s;
    s.options = options(u"TfrmCon_ACT"_s, u"Consulta - Ajustes - Cuadre de Turno"_s);
    s.detail = {u"DAT_ACT"_s, [](const Period &p) {
                    return Statement{
                        u"SELECT ACT_DTA.ID_DTA, ACT_DTA.COD_ACT, DAT_ACT.FCH_ACT,"
                        " DAT_ACT.COD_TRN, DAT_TRN.NOM_TRN AS TRN_ACT, ACT_DTA.COD_PDT, "_s +
                            auditsql::productColumns() +
                            u", ACT_DTA.CTD_ACT, ACT_DTA.OBS_ACT, ACT_DTA.COD_USR1,"
                            " ACT_DTA.COD_USR2, "_s +
                            auditsql::userNameColumns() +
                            u" FROM ACT_DTA INNER JOIN DAT_ACT ON DAT_ACT.ID_ACT = ACT_DTA.COD_ACT"
                            " LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_ACT.COD_TRN"_s +
                            auditsql::productJoins(u"ACT_DTA.COD_PDT"_s) +
                            auditsql::userNameJoins(u"ACT_DTA"_s) + u" WHERE "_s +
                            between(u"DAT_ACT.FCH_ACT"_s),
                        twice(p),
                        {u"COD_ACT"_s, u"ID_DTA"_s}};
                }};
    s.columns = {{u"COD_ACT"_s, u"ID#"_s},
                 {u"FCH_ACT"_s, u"Fecha"_s},
                 {u"TRN_ACT"_s, u"Turno"_s},
                 {u"IDN_PDT"_s, u"Codigo"_s},
                 {u"PDT_FAC"_s, u"Producto"_s},
                 {u"CTD_ACT"_s, u"Cantidad"_s},
                 {u"OBS_ACT"_s, u"Observaciones"_s},
                 {u"NOM1_USR"_s, u"Creado por"_s},
                 {u"NOM2_USR"_s, u"Ultima Modif. por"_s}};
    s.periodView = u"FCH_ACT"_s;
    s.reports = {mainReport(u"rptACT.rav"_s)};
    return s;
}

} // namespace quendra::periodwindows
