#pragma once

#include <QString>

namespace quendra {

// One line of a shift count set against what the system expected for it.
struct CountBalance
{
    int countId = 0;     // COD_ICT
    int productId = 0;   // COD_PDT
    QString productName; // PDT_FAC
    int EXT_PDT = 0;     // stock when the count was started
    int RCP_ICT = 0;
    int ENT_ICT = 0;
    int SEP_ICT = 0;
    int CDR_ICT = 0;  // counted
    int SPV_ICT = 0;  // sold in the count's date and shift, voided invoices included
    int SCDR_ICT = 0; // expected count: (EXT + ENT) - (SPV + SEP)
    int CTD_ACT = 0;  // adjustments of the same date and shift
    int BAL_PDT = 0;  // (CDR - SCDR) + CTD_ACT
};

} // namespace quendra
