/*
 * Computes an invoice's discount, both surcharges, tax, total and change from a sub-total, rates
 * and payments. The helper prices one surcharge against the discounted sub-total. All money comes
 * from Rate arithmetic, which rounds half to even.
 */
#include "InvoiceTotals.h"

namespace quendra::invoicing {

namespace {

Money surchargeAmount(const Surcharge &s, Money discountedSubTotal)
{
    // A zero or negative value gives no surcharge, whichever sign is set.
    if (!s.value.isPositive())
        return {};
    // A fixed amount reuses the rate's units as money, because both use the same four-decimal
    // scale.
    const Money amount = s.kind == Surcharge::Kind::FixedAmount
                             ? Money::fromUnits(s.value.units())
                             : s.value.percentOf(discountedSubTotal);
    return s.sign == Surcharge::Sign::Subtracts ? -amount : amount;
}

} // namespace

Totals computeTotals(const TotalsInput &input)
{
    Totals t;
    // With a zero or negative sub-total the default Totals is returned, so every figure stays 0.
    if (input.subTotal > Money()) {
        t.discount = input.discountPercent.isPositive()
                         ? input.discountPercent.percentOf(input.subTotal)
                         : Money();
        const Money discounted = input.subTotal - t.discount;
        t.surcharge1 = surchargeAmount(input.surcharge1, discounted);
        t.surcharge2 = surchargeAmount(input.surcharge2, discounted);
        t.tax = input.taxPercent.percentOf(discounted);
        // Tax applies only to the discounted sub-total. Example: 100.00 less 10 % is 90.00; at 18
        // % tax is 16.20; with no surcharges the total is 106.20.
        t.total = t.tax + (discounted + t.surcharge1 + t.surcharge2);
        t.change = changeDue(input.cash, input.card, t.total);
    }
    return t;
}

} // namespace quendra::invoicing
