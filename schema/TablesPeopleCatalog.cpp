#include "ColumnBuilders.h"
#include "Tables.h"

#include <cstring>

namespace quendra::schema {

using namespace columns;

std::vector<TableDef> userTables()
{
    return {
        {"DAT_USR",
         {autoKey("ID_USR"), text("NMR_USR", 50), text("CDL_USR", 13), text("TL1_USR", 13),
          text("TL2_USR", 13), text("CEL_USR", 13), text("EML_USR", 250), text("OBS_USR", 255),
          text("USN_USR", 20),
          // argon2id hash strings, not the 21-character legacy transform
          text("CNT_USR", 128), text("CVM_USR", 128), word("COD_USG"), smallint("EVL_USR"),
          smallint("EVD_USR"), word("AUD_USR"), smallint("EST_USR"), integer("COD_EDM")},
         {},
         // User names are stored trimmed and in upper case, so the key keeps
         // them unique however they were typed.
         {{{"USN_USR"}, true}, index({"CVM_USR"}), index({"COD_USG", "EST_USR"})}},
        // The keyed digest of each master key: finds its holder, keeps keys unique.
        {"USR_CVM", {integer("COD_USR"), text("DGT_CVM", 81)}, {"COD_USR"}, {{{"DGT_CVM"}, true}}},
        // 15, not 14: "Administradores" and the lookups built on it (USG_USR) take 15.
        {"USR_USG", {autoKey("ID_USG"), text("NOM_USG", 15)}},
        {"USR_BTR",
         {autoKey("ID_BTR"), integer("COD_USR"), text("ACC_BTR", 255), date("FCH_BTR"),
          text("HRA_BTR", 13)},
         {},
         {index({"FCH_BTR"}), index({"COD_USR", "FCH_BTR"})}},
    };
}

std::vector<TableDef> catalogTables()
{
    return {
        {"DAT_PPP",
         {autoKey("ID_PPP"), text("NOM_PPP", 50), smallint("APL_PPP"), smallint("DDT_PPP"),
          text("DSC_PPP", 255), integer("COD_EDM")}},
        // A presentation is numbered within its classification, so the pair is the key.
        {"DAT_PPS",
         {integer("ID_PPS"), word("COD_PPP"), text("NOM_PPS", 50), smallint("DDT_PPS"),
          money("PRC_PPS"), smallint("PPD_PPS"), smallint("APL_PPS"), text("DSC_PPS", 255),
          integer("COD_EDM")},
         {"COD_PPP", "ID_PPS"}},
        {"DAT_PDT",
         {autoKey("ID_PDT"), word("COD_PPP"), word("COD_PPS"), text("NOM_PDT", 50),
          integer("COD_UND"), smallint("APL_PDT"), money("PRC_PDT"), integer("BLI_PDT"),
          integer("BLM_PDT"), smallint("VEX_PDT"), text("DSC_PDT", 255), integer("COD_EDM"),
          text("IDN_PDT"), integer("COD_ZDC")},
         {},
         {index({"COD_PPP", "COD_PPS"}), index({"COD_UND"}), index({"IDN_PDT"})}},
        {"DAT_CMT",
         {autoKey("ID_CMT"), text("NOM_CMT", 50), smallint("APL_CMT"), text("DSC_CMT", 255),
          integer("COD_EDM")}},
        {"DAT_UND",
         {autoKey("ID_UND"), text("NOM_UND", 50), text("SBL_UND", 4), text("DSC_UND", 255),
          integer("COD_EDM")}},
        {"DAT_ICT",
         {autoKey("ID_ICT"),
          // Only the date part is ever used; a DATE keeps comparisons with a day exact.
          date("FCH_ICT"), integer("COD_TRN"), text("EST_ICT", 2), integer("COD_USR1"),
          integer("COD_USR2"), integer("COD_EDM")},
         {},
         {index({"FCH_ICT", "COD_TRN"})}},
        {"ICT_DTA",
         {autoKey("ID_DTA"), integer("COD_ICT"), integer("COD_PDT"), integer("EXT_PDT"),
          integer("RCP_ICT"), integer("ENT_ICT"), integer("SEP_ICT"), integer("CDR_ICT"),
          integer("COD_USR1"), integer("COD_USR2"), integer("COD_EDM")},
         {},
         {index({"COD_ICT", "COD_PDT", "ENT_ICT", "SEP_ICT"}), index({"COD_PDT"})}},
        // Stock summary per product and period (1 day, 2 month, 3 year; FCH_MOV its
        // first day), kept by triggers; EXT_MOV is the net, read through the covering index.
        {"PDT_MOV",
         {integer("COD_PDT"), smallint("PER_MOV"), date("FCH_MOV"), integer("VTA_MOV"),
          integer("ENT_MOV"), integer("SEP_MOV"), integer("AJT_MOV"), integer("EXT_MOV")},
         {"COD_PDT", "PER_MOV", "FCH_MOV"},
         {index({"PER_MOV", "FCH_MOV", "COD_PDT", "EXT_MOV"})}},
        // Moving lines whose header does not exist, counted per line table and key.
        {"MOV_PEN",
         {text("TBL_PEN", 7), integer("COD_PEN"), integer("CNT_PEN")},
         {"TBL_PEN", "COD_PEN"}},
        {"DAT_GPD", {autoKey("ID_GPD"), text("NOM_GPD", 50), integer("COD_EDM")}},
        {"GPD_DTA",
         {autoKey("ID_DTA"), integer("COD_GPD"), integer("COD_PDT")},
         {},
         {index({"COD_GPD", "COD_PDT"})}},
    };
}

std::vector<TableDef> systemTables()
{
    return {
        {"SIS_VER", {autoKey("ID_VER"), integer("VER_SIS")}},
        {"SIS_TKN",
         {text("HSH_TKN", 64), integer("COD_USR"), bigint("EXP_TKN")},
         {"HSH_TKN"},
         {index({"EXP_TKN"})}},
        // Running programs (heartbeats by the server's clock) and the working
        // ids each has claimed, so rows left by a killed program can be removed.
        {"SIS_SES",
         {autoKey("ID_SES"), text("PRG_SES", 20), text("EQP_SES", 64), bigint("INI_SES"),
          bigint("HBT_SES"), smallint("FIN_SES")}},
        {"SIS_WRK",
         {text("TBL_WRK", 20), integer("COD_WRK"), integer("COD_SES"), bigint("INI_WRK")},
         {"TBL_WRK", "COD_WRK"},
         {index({"COD_SES"})}},
        // Failed logins per station and credential (a digest), for the login throttle.
        {"SIS_ITL",
         {text("HSH_ITL", 64), integer("NFL_ITL"), bigint("ULT_ITL")},
         {"HSH_ITL"},
         {index({"ULT_ITL"})}},
    };
}

const std::vector<TableDef> &sharedTables()
{
    static const std::vector<TableDef> all = [] {
        std::vector<TableDef> out;
        for (auto family : {systemTables, userTables, catalogTables, shiftTables, customerTables,
                            invoiceTables, fiscalTables, auditTables}) {
            for (TableDef &t : family())
                out.push_back(std::move(t));
        }
        return out;
    }();
    return all;
}

const TableDef *findTable(const char *name)
{
    for (const TableDef &t : sharedTables()) {
        if (std::strcmp(t.name, name) == 0)
            return &t;
    }
    return nullptr;
}

TableDef localShiftTable()
{
    return {"DAT_LPM",
            {autoKey("ID_LPM"), integer("COD_TRN"), date("FCH_TRN"), word("COD_CJA"),
             integer("COD_EDM")}};
}

} // namespace quendra::schema
