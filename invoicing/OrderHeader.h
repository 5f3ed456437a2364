#pragma once

#include "InvoiceTotals.h"
#include "InvoicedParty.h"

#include <QDate>

namespace quendra::invoicing {

// The header columns a table account (DAT_FAC2) and an invoice (DAT_FAC)
// share, as an invoice screen edits them.
struct OrderHeader
{
    QDate date;           // FCH_FAC
    int shift = 0;        // COD_TRN
    int cashRegister = 0; // COD_CJA
    PartyFields party;
    int receiptNumberId = 0; // COD_NCCL
    Rate discountPercent;    // DES_FAC
    Rate surcharge2Value;    // PMT2_FAC
    int currency = 1;        // COD_MND
    Rate usRate;
    Rate euRate;
    Rate portionPercent; // VDP_FAC
    Money cash;
    Money card;
    QString cardNumber; // NTR_FAC
    QString cardExpiry; // FTR_FAC
    Totals totals;
    Money subTotal;
    QString state; // EST_FAC
    int changeStamp = 0;
};

} // namespace quendra::invoicing
