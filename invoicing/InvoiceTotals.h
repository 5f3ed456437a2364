#pragma once

#include "Rate.h"

namespace quendra::invoicing {

// One of the two surcharges of an invoice: its value (PMT1_FAC / PMT2_FAC) and
// the settings of the parameters (COD_TIP1 / COD_OPR1, COD_TIP2 / COD_OPR2).
struct Surcharge
{
    enum class Kind { FixedAmount = 1, Percentage = 2 };
    enum class Sign { Adds = 1, Subtracts = 2 };

    Rate value; // an amount when fixed, a percentage otherwise
    Kind kind = Kind::Percentage;
    Sign sign = Sign::Adds;

    // The settings as stored: kind 1 is a fixed amount, anything else a
    // percentage; sign 2 subtracts, anything else adds.
    static Kind kindFromCode(int code) { return code == 1 ? Kind::FixedAmount : Kind::Percentage; }
    static Sign signFromCode(int code) { return code == 2 ? Sign::Subtracts : Sign::Adds; }
};

// What the totals of an invoice are computed from.
struct TotalsInput
{
    Money subTotal;       // STOT_FAC: sum of the line values
    Rate discountPercent; // DES_FAC
    Rate taxPercent;      // IMP_FAC (0 for a tax-exempt sub-customer)
    Surcharge surcharge1;
    Surcharge surcharge2;
    Money cash; // PEF_FAC
    Money card; // PTR_FAC
};

// The computed columns of an invoice.
struct Totals
{
    Money discount;   // D: only the percentage is stored
    Money surcharge1; // PMT12_FAC
    Money surcharge2; // PMT22_FAC
    Money tax;        // IMP2_FAC: on the discounted sub-total, surcharges excluded
    Money total;      // TOT_FAC
    Money change;     // TDV_FAC: negative while the payment is short

    bool operator==(const Totals &) const = default;
};

// Discount, surcharges, tax, total and change. With no sub-total every figure
// is 0, the change included, whatever the rates and payments.
Totals computeTotals(const TotalsInput &input);

// Change due for a payment against a total.
inline Money changeDue(Money cash, Money card, Money total)
{
    return cash + card - total;
}

} // namespace quendra::invoicing
