#pragma once

#include "frame/Money.h"
#include "session/ShiftContext.h"

#include <QVariant>

namespace quendra {

// What a shift's records say should be in the drawer, taken when its cash
// count is made: the invoices of that date, shift and register, and the lines
// removed from orders and the accounts cancelled on that whole date. Amounts
// are summed exactly, each invoice converted to local currency at its own rates.
struct ShiftBalances
{
    Money cash;                // BEF_FAC: cash tendered less change given
    Money card;                // BTR_FAC
    int removedUnits = 0;      // NPE_FAC
    Money removedValue;        // VPE_FAC
    int cancelledAccounts = 0; // NDC_FAC
    Money cancelledValue;      // VDC_FAC

    // Reads the records of the shift. Throws DbError.
    static ShiftBalances of(const QSqlDatabase &db, const ShiftContext &shift);
    // An invoice amount in local currency by the invoice's COD_MND: 1 as it
    // is, 2 at its dollar rate (TUS_FAC), any other at its euro rate (TEU_FAC).
    static Money inLocalCurrency(Money amount, const QVariant &currency, const QVariant &usRate,
                                 const QVariant &euroRate);
    // The statement that reads the shift's closed invoices (bound: date, shift, register).
    static QString invoicesSql();
};

} // namespace quendra
