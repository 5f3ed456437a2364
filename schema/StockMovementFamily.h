#pragma once

#include <vector>

namespace quendra::schema {

// A line quantity and the summary quantity it feeds (PDT_MOV's VTA, ENT, SEP or AJT).
struct StockQuantity
{
    const char *summary; // VTA, ENT, SEP or AJT
    const char *line;    // the line table's column
};

// One history that moves stock: a header dated by one column and its lines,
// each line a product and quantities. A header whose state column holds "AN"
// (a voided invoice) moves nothing.
struct StockMovementFamily
{
    const char *header;
    const char *headerKey;
    const char *headerDate;
    const char *voidState; // nullptr when the family has no voids
    const char *lines;
    const char *lineKey;
    std::vector<StockQuantity> quantities;
};

// Sales, count entries and outputs, adjustments.
inline const std::vector<StockMovementFamily> &stockMovementFamilies()
{
    static const std::vector<StockMovementFamily> families = {
        {"DAT_FAC", "ID_FAC", "FCH_FAC", "EST_FAC", "FAC_DTA", "COD_FAC", {{"VTA", "CTD_FAC"}}},
        {"DAT_ICT",
         "ID_ICT",
         "FCH_ICT",
         nullptr,
         "ICT_DTA",
         "COD_ICT",
         {{"ENT", "ENT_ICT"}, {"SEP", "SEP_ICT"}}},
        {"DAT_ACT", "ID_ACT", "FCH_ACT", nullptr, "ACT_DTA", "COD_ACT", {{"AJT", "CTD_ACT"}}},
    };
    return families;
}

} // namespace quendra::schema
