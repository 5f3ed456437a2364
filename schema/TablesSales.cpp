/*
 * Declares the layouts of the invoice, fiscal and shift table families as TableDef values;
 * sharedTables gathers them with the other families into one list. Each function builds its
 * vectors afresh on every call. Shared runs of columns live in headerColumns and lineColumns and
 * are spliced in with concat, so the tables that use them get the same names, types and order. An
 * empty key list leaves the key to the table's single AutoKey column, as TableDef describes;
 * tables keyed otherwise name their key columns.
 */
#include "ColumnBuilders.h"
#include "Tables.h"

namespace quendra::schema {

using namespace columns;

namespace {

// The header columns that an invoice and a table account share.
std::vector<ColumnDef> headerColumns()
{
    // DAT_FAC appends these after its own eight leading columns. DAT_FAC2 puts them after its four
    // leading columns and adds seven more after them, so a column added here lands in both tables.
    return {
        date("FCH_FAC"),      text("HRA_FAC", 13), text("HRA2_FAC", 13), integer("COD_CLT"),
        text("NOM_CLT", 50),  integer("COD_CCMP"), text("DCL_CLT", 13),  integer("COD_SCLT"),
        text("DIR_FAC", 200), word("NCTP_CLT"),    integer("COD_NCCL"),  real("VDP_FAC"),
        money("STOT_FAC"),    real("DES_FAC"),     real("IMP_FAC"),      money("IMP2_FAC"),
        money("PMT1_FAC"),    money("PMT12_FAC"),  money("PMT2_FAC"),    money("PMT22_FAC"),
        word("COD_MND"),      real("TUS_FAC"),     real("TEU_FAC"),      money("TOT_FAC"),
        money("PEF_FAC"),     money("PTR_FAC"),    text("NTR_FAC", 19),  text("FTR_FAC", 5),
        money("TDV_FAC"),     text("EST_FAC", 2),  integer("COD_TRN"),   word("COD_CJA"),
        integer("COD_USR1"),  integer("COD_USR2"), integer("COD_EDM"),   integer("COD_CAMARERO")};
}

std::vector<ColumnDef> lineColumns()
{
    // FAC_DTA and FAC_DTA12 both take this list, so they hold identical columns and differ only in
    // their indexes.
    return {autoKey("ID_DTA"),   integer("COD_FAC"),  smallint("CTD_FAC"), integer("COD_PDT"),
            text("PDT_FAC", 50), money("PRE_FAC"),    money("VAL_FAC"),    text("CMT_PDT", 50),
            word("COD_CMT"),     smallint("EDP_FAC"), smallint("EDI_FAC"), word("MPE_FAC"),
            integer("COD_USR1"), integer("COD_USR2"), integer("COD_EDM"),  integer("COD_ZDC")};
}

std::vector<ColumnDef> concat(std::vector<ColumnDef> a, const std::vector<ColumnDef> &b)
{
    // a is taken by value, so the caller's vector is left unchanged, and b's columns follow a's in
    // their order.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// DAT_FAC and DAT_FAC2 are each keyed by their own AutoKey. DAT_FAC2 also carries an ID_FAC column
// with its own index.
std::vector<TableDef> invoiceTables()
{
    // DAT_FAC's indexes lead with different columns, one per lookup order, and the unique index on
    // IDN_FAC keeps that value from repeating. FAC_DTA2 repeats COD_TRN, COD_CJA and FCH_FAC on
    // each line and indexes COD_FAC with COD_TIP in both orders. DAT_MND and REX_LCK name an
    // explicit key column. REX_CMP, REX_CDE and REX_FAC declare neither an AutoKey nor key columns
    // nor indexes.
    return {
        {"DAT_FAC",
         // TAN_FAC: the void's reason code (1-10); 0 on voids stored without one.
         concat({autoKey("ID_FAC"), optionalText("IDN_FAC", 25), word("COD_TFC"),
                 integer("COD_MSS"), word("COD_DVY"), integer("TDE_FAC"), money("VDF_FAC"),
                 word("TAN_FAC")},
                headerColumns()),
         {},
         {index({"FCH_FAC", "COD_TRN", "COD_CJA"}), index({"EST_FAC", "FCH_FAC"}),
          index({"COD_CJA", "COD_TRN"}), index({"COD_TRN"}), uniqueIndex({"IDN_FAC"}),
          index({"COD_CLT", "FCH_FAC"}), index({"COD_CCMP"}), index({"COD_SCLT"}),
          index({"COD_NCCL"}), index({"COD_DVY"}), index({"COD_MSS"}),
          index({"COD_TFC", "EST_FAC"}), index({"EST_FAC", "COD_TRN"}), index({"FCH_FAC"}),
          index({"COD_TFC", "EST_FAC", "COD_DVY"}),
          index({"COD_TFC", "EST_FAC", "FCH_FAC", "TDE_FAC", "TOT_FAC"}),
          // Daily sales read a month of invoices without touching the rows.
          index({"EST_FAC", "FCH_FAC", "COD_TRN", "COD_MND", "TUS_FAC", "TEU_FAC", "TOT_FAC",
                 "IMP2_FAC", "PEF_FAC", "PTR_FAC", "TDV_FAC"})}},
        // Covering indexes: stock sums read quantities without touching the rows.
        {"FAC_DTA",
         lineColumns(),
         {},
         {index({"COD_FAC", "COD_PDT", "CTD_FAC"}), index({"COD_PDT", "COD_FAC", "CTD_FAC"}),
          index({"COD_FAC", "COD_PDT", "CTD_FAC", "VAL_FAC"})}},
        {"FAC_DTA12", lineColumns(), {}, {index({"COD_FAC"}), index({"COD_PDT"})}},
        {"DAT_FAC2",
         concat(concat({autoKey("ID_FAC2"), integer("ID_FAC"), integer("COD_MSS"), word("COD_CTA")},
                       headerColumns()),
                {smallint("EDI_FAC"), smallint("EDI2_FAC"), word("EST2_FAC"), integer("BLOCK_FAC"),
                 memo("CMT_FAC2"), text("NOM_TEMP", 45), text("NOM_ORG", 45)}),
         {},
         {index({"COD_MSS", "COD_CTA"}), index({"ID_FAC"}), index({"EST_FAC", "COD_MSS"}),
          index({"COD_NCCL"})}},
        {"FAC_DTA2",
         {autoKey("ID_DTA"), integer("COD_FAC"), integer("COD_TIP"), integer("COD_TRN"),
          word("COD_CJA"), date("FCH_FAC"), text("HRA_FAC", 13), smallint("CTD_FAC"),
          integer("COD_PDT"), text("PDT_FAC", 50), money("PRE_FAC"), money("VAL_FAC"),
          text("CMT_PDT", 50), word("COD_CMT"), smallint("EDP_FAC"), smallint("EDI_FAC"),
          integer("COD_USR1"), integer("COD_USR2"), integer("COD_EDM")},
         {},
         {index({"COD_FAC", "COD_TIP"}), index({"FCH_FAC", "COD_TIP"}), index({"COD_PDT"}),
          index({"COD_TIP", "COD_FAC"})}},
        {"FAC_CLD",
         {autoKey("ID_FCC"), integer("COD_USR"), date("FCH_FAC"), text("HRA_FAC", 13),
          word("COD_TFC"), integer("COD_MSS"), word("COD_CTA"), word("COD_DVY"), integer("COD_CLT"),
          integer("COD_CCMP"), integer("COD_SCLT"), money("TOT_FAC")},
         {},
         {index({"FCH_FAC"}), index({"COD_USR", "FCH_FAC"})}},
        {"DAT_CUENTA",
         {autoKey("ID_CUENTA"), integer("COD_MSS"), word("COD_CTA"), text("NOM_TEMP", 45)},
         {},
         {index({"COD_MSS", "COD_CTA"})}},
        {"DAT_MND", {word("ID_MND"), text("DSC_MND", 8), text("SBL_MND", 3)}, {"ID_MND"}},
        {"DAT_ZDC", {autoKey("ID_ZDC"), text("NOM_ZDC", 50)}},
        {"DAT_PRT", {autoKey("ID_PRT"), text("NOM_PRT", 250)}},
        {"DAT_RIO",
         {autoKey("ID_RIO"), integer("COD_ZDC"), integer("COD_MSS"), integer("COD_PRT")},
         {},
         {index({"COD_MSS", "COD_ZDC"})}},
        // Staging tables of the web report export.
        {"REX_CMP",
         {word("COD_SCS"), text("NOM_CMP", 60), text("RNC_CMP", 13), text("SCR_CMP", 60),
          text("DIR_CMP", 250), text("TEL1_CMP", 13), text("TEL2_CMP", 13), text("FAX_CMP", 13),
          text("EMAIL_CMP", 250), text("WEB_CMP", 250)}},
        {"REX_CDE",
         {word("COD_SCS"), date("FCH_CDE"), text("TRN_CDE", 50), money("MTE_CDE"), money("MPG_CDE"),
          money("MTT_CDE"), money("BEF_FAC"), money("BTR_FAC"), integer("NPE_FAC"),
          money("VPE_FAC"), integer("NDC_FAC"), money("VDC_FAC"), text("NOM1_USR", 50),
          text("NOM2_USR", 50), smallint("EST_CDE")}},
        {"REX_FAC",
         {text("IDN_FAC", 14), word("COD_SCS"),      word("COD_TFC"),      text("MSS_FAC", 50),
          text("DVY_FAC", 50), date("FCH_FAC"),      text("HRA_FAC", 13),  text("HRA2_FAC", 13),
          integer("TDE_FAC"),  text("NOM_FAC", 70),  text("DCL_FAC", 13),  text("DIR_FAC", 200),
          text("NCF_FAC", 19), money("STOT_FAC"),    real("DES_FAC"),      real("IMP_FAC"),
          money("IMP2_FAC"),   money("PMT1_FAC"),    money("PMT12_FAC"),   money("PMT2_FAC"),
          money("PMT22_FAC"),  money("TOT_FAC"),     money("PEF_FAC"),     money("PTR_FAC"),
          text("NTR_FAC", 19), text("FTR_FAC", 5),   money("TDV_FAC"),     text("EST_FAC", 2),
          text("TRN_FAC", 50), text("NOM1_USR", 50), text("NOM2_USR", 50), money("VDF_FAC")}},
        // One row: the station filling the staging tables, until its lease
        // (by the server's clock) runs out.
        {"REX_LCK",
         {smallint("ID_LCK"), text("TKN_LCK", 64), text("EQP_LCK", 64), bigint("EXP_LCK")},
         {"ID_LCK"}},
    };
}

// NCF_CTL indexes COD_NCF and USD_NCF in both orders, so either column can lead a lookup, and its
// unique index holds each NCF_NCF value once. DAT_ECF does the same for NCF_ECF, and its (EST_ECF,
// ID_ECF) index returns the rows of one state in ID order.
std::vector<TableDef> fiscalTables()
{
    // NCF_TIP and DAT_NCF are keyed by their AutoKey; DAT_NCF is also reachable by COD_TIP through
    // its single index.
    return {
        {"NCF_TIP", {autoKey("ID_TNCF"), text("DSC_TNCF", 25)}},
        {"DAT_NCF",
         {autoKey("ID_NCF"), text("INC_NCF", 19), word("COD_TIP"), integer("CNT_NCF"),
          integer("USD_NCF"), integer("MIN_NCF"), integer("COD_EDM")},
         {},
         {index({"COD_TIP"})}},
        {"NCF_CTL",
         {autoKey("ID_NCCL"), integer("COD_NCF"), text("NCF_NCF", 19), integer("USD_NCF"),
          integer("COD_EDM")},
         {},
         {index({"COD_NCF", "USD_NCF"}), index({"USD_NCF", "COD_NCF"}), uniqueIndex({"NCF_NCF"})}},
        // One signed electronic receipt per e-NCF, stored by the closing that
        // took the number; a sender claims each row (EST_ECF, DUE_ECF, TCL_ECF)
        // with one conditional UPDATE. RES_ECF: the signed consumer summary.
        {"DAT_ECF",
         {autoKey("ID_ECF"), text("NCF_ECF", 13), integer("COD_FAC"), word("TIP_ECF"),
          text("NCFM_ECF", 19), longMemo("XML_ECF"), longMemo("RES_ECF"), text("CSG_ECF", 6),
          dateTime("FFI_ECF"), text("EST_ECF", 2), text("TRK_ECF", 64), memo("MSG_ECF"),
          integer("INT_ECF"), text("DUE_ECF", 64), bigint("TCL_ECF")},
         {},
         {uniqueIndex({"NCF_ECF"}), index({"EST_ECF", "ID_ECF"}), index({"COD_FAC"})}},
    };
}

// LPM_CJA, PMT_TIP and PMT_OPR are keyed by an explicit word column, so the writer gives their ids
// rather than the engine numbering them.
std::vector<TableDef> shiftTables()
{
    // DAT_CDE's first index takes FCH_CDE, COD_TRN and COD_CJA in the order DAT_FAC's first index
    // uses for its matching columns, so one set of three values looks up both tables by index
    // prefix. DAT_PMT has no index beyond its key.
    return {
        {"DAT_TRN",
         {autoKey("ID_TRN"), text("NOM_TRN", 50), time("INI_TRN"), time("FIN_TRN"),
          text("OBS_TRN", 255), integer("COD_EDM")}},
        {"LPM_CJA", {word("ID_CJA"), text("DSC_CJA", 15)}, {"ID_CJA"}},
        {"DAT_CDE",
         {autoKey("ID_CDE"), date("FCH_CDE"), integer("COD_TRN"), word("COD_CJA"), money("MTE_CDE"),
          money("MPG_CDE"), money("MTT_CDE"), money("BEF_FAC"), money("BTR_FAC"),
          integer("NPE_FAC"), money("VPE_FAC"), integer("NDC_FAC"), money("VDC_FAC"),
          integer("COD_USR1"), integer("COD_USR2"), smallint("EST_CDE"), integer("COD_EDM")},
         {},
         {index({"FCH_CDE", "COD_TRN", "COD_CJA"}), index({"EST_CDE", "FCH_CDE"}),
          index({"COD_TRN", "FCH_CDE"})}},
        {"DAT_PMT",
         {autoKey("ID_PMT"),    real("TUS_PMT"),      real("TEU_PMT"),    real("IMP_PMT"),
          money("PDC_PMT"),     money("PDL_PMT"),     real("VDP_PMT"),    smallint("EPI_PMT"),
          smallint("PDG_PMT"),  integer("TCS_PMT"),   integer("TCF_PMT"), text("IMOD_PMT", 300),
          text("NOM1_PMT", 20), word("COD_TIP1"),     word("COD_OPR1"),   money("VDF1_PMT"),
          smallint("MDF1_PMT"), text("NOM2_PMT", 20), word("COD_TIP2"),   word("COD_OPR2"),
          money("VDF2_PMT"),    smallint("MDF2_PMT"), integer("COD_TRN"), date("FCH_TRN"),
          integer("COD_EDM")}},
        {"PMT_TIP", {word("ID_TIP"), text("DSC_TIP", 1)}, {"ID_TIP"}},
        {"PMT_OPR", {word("ID_OPR"), text("DSC_OPR", 1)}, {"ID_OPR"}},
        {"DAT_SPMT",
         {autoKey("ID_SPMT"), word("COD_SCS"), text("DSRV_PMT", 250), word("PSRV_PMT"),
          text("UFTP_PMT", 250),
          // room for the password's encrypted, encoded form
          text("PFTP_PMT", 2000), text("MDIR_PMT", 500), integer("COD_EDM")}},
        {"DAT_CMP",
         {autoKey("ID_CMP"), text("NOM_CMP", 60), text("RNC_CMP", 13), text("SCR_CMP", 60),
          integer("NSCR_CMP"), text("DIR_CMP", 250), text("TEL1_CMP", 13), text("TEL2_CMP", 13),
          text("FAX_CMP", 13), text("EMAIL_CMP", 250), text("WEB_CMP", 250), integer("COD_EDM")}},
    };
}

} // namespace quendra::schema
