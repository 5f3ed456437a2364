#pragma once

#include "Currency.h"
#include "InvoiceTotals.h"

#include <QList>
#include <QString>

namespace quendra::invoicing {

// One working line of an order (FAC_DTA12): quantity × unit price.
struct InvoiceLine
{
    int productId = 0;
    QString name;
    int quantity = 1;
    Money price; // PRE_FAC, in the invoice's currency
    Money value; // VAL_FAC

    void recompute() { value = price * quantity; }
};

// An order while it is being taken: its lines, the figures its totals come
// from, and the operations the invoice screens of both sales programs share.
// No widgets and no database: the screens load and store it.
class InvoiceModel
{
public:
    QList<InvoiceLine> lines;
    Currency currency = Currency::Local;
    ExchangeRates rates;
    Rate discountPercent;
    Rate taxPercent;
    Surcharge surcharge1;
    Surcharge surcharge2;
    Money cash;
    Money card;

    Money subTotal() const;
    TotalsInput totalsInput() const;
    Totals totals() const { return computeTotals(totalsInput()); }

    // "Cargar a Efectivo" / "Cargar a Tarjeta": the whole total on one means.
    void payAllInCash();
    void payAllByCard();

    // Converts every line to the new currency. Nothing changes when it is the
    // current one; a missing rate refuses with the reason in `error`.
    bool changeCurrency(Currency to, QString *error);

    // Takes one unit off a line. Returns the quantity left; at 0 the caller
    // asks before removing the line (restoreSingleUnit undoes the step).
    int removeOneUnit(int index);
    void restoreSingleUnit(int index);
};

} // namespace quendra::invoicing
