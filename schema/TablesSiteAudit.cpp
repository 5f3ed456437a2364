/*
 * Declares two groups of table definitions as plain data. Each TableDef gives a table name, its
 * columns made with the column builders, then a key list and its indexes. Tables that start with
 * an autoKey column pass an empty key list, while tables keyed by a word column name that column
 * there. The upgrade steps read these same definitions through findTable, so a column or index
 * declared here is what they add to older databases.
 */
#include "ColumnBuilders.h"
#include "Tables.h"

namespace quendra::schema {

using namespace columns;

std::vector<TableDef> customerTables()
{
    // upgradeTo10ClusterReady looks up POS_MSS in this list by name to add it to existing DAT_MSS
    // tables, so renaming it here breaks that step.
    return {
        {"DAT_CLT",
         {autoKey("ID_CLT"), text("NOM_CLT", 70), text("DCL_CLT", 13), text("FNAC_CLT", 5),
          word("NCTP_CLT"), integer("COD_SCT"), word("COD_PCT"), smallint("SUB_CLT"),
          text("DIR_CLT", 200), text("TL1_CLT", 13), text("EML_CLT", 250), smallint("IMP_CLT"),
          smallint("EP1_CLT"), smallint("EP2_CLT"), integer("COD_EDM")},
         {},
         {index({"TL1_CLT"}), index({"NOM_CLT"}), index({"DCL_CLT"}), index({"COD_SCT"})}},
        {"CLT_DTA",
         {autoKey("ID_SCLT"), integer("COD_CLT"), text("NOM_CLT", 70), text("FNAC_CLT", 5),
          word("COD_PCT"), text("EXT_CLT", 4), text("EML_CLT", 250), smallint("IMP_CLT"),
          smallint("CPD_CLT"), integer("COD_EDM")},
         {},
         {index({"COD_CLT", "CPD_CLT"})}},
        {"CLT_PCT", {word("ID_PCT"), text("DSC_PCT", 6)}, {"ID_PCT"}},
        {"DAT_SCT",
         {autoKey("ID_SCT"), text("NOM_SCT", 50), word("COD_DST"), text("DSC_SCT", 255),
          integer("COD_EDM")},
         {},
         {index({"NOM_SCT"})}},
        {"SCT_DST", {word("ID_DST"), text("DSC_DST", 5)}, {"ID_DST"}},
        {"DAT_CCMP",
         {autoKey("ID_CCMP"), text("NOM_CCMP", 70), word("COD_TDCL"), text("DCL_CCMP", 13),
          integer("COD_EDM")},
         {},
         {index({"DCL_CCMP"}), index({"NOM_CCMP"})}},
        {"CCMP_TDCL", {word("ID_TDCL"), text("DSC_TDCL", 6)}, {"ID_TDCL"}},
        {"CCMP_DTA", {autoKey("ID_DTA"), integer("COD_CCMP")}, {}, {index({"COD_CCMP"})}},
        {"DAT_DVY",
         {autoKey("ID_DVY"), text("NOM_DVY", 50), text("NDI_DVY", 20), text("CDL_DVY", 13),
          text("DIR_DVY", 50), text("TEL_DVY", 13), text("CEL_DVY", 13), text("EML_DVY", 250),
          smallint("APL_DVY"), text("OBS_DVY", 255), integer("COD_EDM")}},
        // POS_MSS: the table's button on the table screen (zone by zone), its
        // own and never derived from the id, which a cluster numbers in steps.
        {"DAT_MSS",
         {autoKey("ID_MSS"),
          text("NOM_MSS", 50),
          smallint("APL_MSS"),
          smallint("PDP_MSS"),
          text("DSC_MSS", 255),
          integer("COD_EDM"),
          {"POS_MSS", ColumnType::Integer, 0, true}},
         {},
         {uniqueIndex({"POS_MSS"})}},
        {"DAT_RDQ",
         {autoKey("ID_RDQ"), date("FCH_RDQ"), integer("COD_CLT"), text("DSC_RDQ", 255),
          integer("COD_USR1"), integer("COD_USR2"), integer("COD_EDM")},
         {},
         {index({"COD_CLT"}), index({"FCH_RDQ"})}},
    };
}

// DAT_ACE and DAT_ACT write their unique key as a literal index definition on the date and shift
// pair. upgradeTo5Audit passes the same pair, in the same order, to makeUnique, which derives the
// index name from it, so the two must stay alike.
std::vector<TableDef> auditTables()
{
    // MDA_DTA and CNS_PMT keep autoKey as their first column because upgradeTo10ClusterReady takes
    // columns.front() as the key it adds to existing copies of these tables. DAT_MDA instead keys
    // on its word column ID_MDA.
    return {
        {"DAT_ACE",
         {autoKey("ID_ACE"), date("FCH_ACE"), integer("COD_TRN"), money("MNT_ACE"),
          text("OBS_ACE", 255), integer("COD_USR1"), integer("COD_USR2")},
         {},
         {{{"FCH_ACE", "COD_TRN"}, true}}},
        {"DAT_ACT",
         {autoKey("ID_ACT"), date("FCH_ACT"), integer("COD_TRN"), integer("COD_USR1"),
          integer("COD_USR2")},
         {},
         {{{"FCH_ACT", "COD_TRN"}, true}}},
        {"ACT_DTA",
         {autoKey("ID_DTA"), integer("COD_ACT"), integer("COD_PDT"), smallint("CTD_ACT"),
          text("OBS_ACT", 200), integer("COD_USR1"), integer("COD_USR2")},
         {},
         {index({"COD_ACT", "COD_PDT"}), index({"COD_PDT"})}},
        {"DAT_MDA",
         {word("ID_MDA"), text("DSC_MDA", 15), integer("INI_MDA"), integer("FIN_MDA"),
          smallint("FNL_MDA")},
         {"ID_MDA"}},
        {"MDA_DTA",
         {autoKey("ID_MDA"), word("COD_MDA"), integer("COD_FAC")},
         {},
         {index({"COD_MDA"})}},
        {"CNS_PMT", {autoKey("ID_CNS"), integer("COD_PMT"), integer("COD_EDM")}},
    };
}

} // namespace quendra::schema
