/*
 * Keeps an order's lines and payment figures in memory. Totals are computed again from the lines
 * each time they are asked for, so the pay-all methods always take the current total.
 * changeCurrency converts every line before it switches the currency.
 */
#include "InvoiceModel.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

Money InvoiceModel::subTotal() const
{
    Money sum;
    for (const InvoiceLine &line : lines)
        sum += line.value;
    return sum;
}

TotalsInput InvoiceModel::totalsInput() const
{
    return {.subTotal = subTotal(),
            .discountPercent = discountPercent,
            .taxPercent = taxPercent,
            .surcharge1 = surcharge1,
            .surcharge2 = surcharge2,
            .cash = cash,
            .card = card};
}

void InvoiceModel::payAllInCash()
{
    cash = totals().total;
    card = Money();
}

void InvoiceModel::payAllByCard()
{
    card = totals().total;
    cash = Money();
}

bool InvoiceModel::changeCurrency(Currency to, QString *error)
{
    if (to == currency)
        return true;
    // Refuses before touching any line, so a missing rate leaves prices and currency unchanged.
    if (!ratesAllow(currency, to, rates)) {
        *error = missingRateMessage();
        return false;
    }
    for (InvoiceLine &line : lines) {
        line.price = convertPrice(line.price, currency, to, rates);
        // The value follows the converted price times the unchanged quantity.
        line.recompute();
    }
    currency = to;
    return true;
}

int InvoiceModel::removeOneUnit(int index)
{
    InvoiceLine &line = lines[index];
    // The quantity is not checked: from 1 it goes to 0 and the value to zero.
    line.quantity -= 1;
    line.recompute();
    return line.quantity;
}

void InvoiceModel::restoreSingleUnit(int index)
{
    InvoiceLine &line = lines[index];
    line.quantity = 1;
    // Resets the line to one unit worth its price, undoing a step that reached 0; the index is not
    // checked.
    line.value = line.price;
}

} // namespace quendra::invoicing
