#pragma once

#include "StoredSale.h"

#include <QList>
#include <optional>

namespace quendra::ecf {

// The amounts of one currency as the document states them, in cents. The
// stored invoice wins: total, ITBIS and tip are the invoice's rounded to the
// cent, the taxed (or exempt) base is what remains, and the difference between
// the lines and that base is stated as a global discount or surcharge.
struct Ledger
{
    Money total;
    Money tax;
    Money tip;
    Money taxable; // MontoGravadoTotal: 0 when the lines are exempt
    Money exempt;  // MontoExento: exempt lines and the surcharges outside the tax base
    // Lines minus the base they add up to: above 0 a discount, below 0 a surcharge.
    Money lineAdjustment;
    // Surcharges other than the legal tip, kept outside the tax base like the invoice does.
    Money otherSurcharge;
    QList<Money> itemAmounts; // MontoItem per line
    QList<Money> itemPrices;  // PrecioUnitarioItem per line (four decimals)
};

struct ReceiptFigures
{
    int ecfType = 32;
    // IndicadorFacturacion of every line: 1 (ITBIS 18 %), 2 (16 %) or 4 (exempt).
    int billing = 1;
    int taxRate = 18;
    invoicing::Rate tipRate; // 0 without a legal tip on the invoice
    Ledger local;
    // The invoice's own currency when it is not pesos.
    std::optional<Ledger> foreign;
    QString currencyCode; // "USD", "EUR"
    invoicing::Rate exchangeRate;
    // Payments in pesos, in cents, adding up to the total.
    Money cash;
    Money card;
    Money credit;

    // The figures of a stored invoice, or the reason (in Spanish) it cannot be
    // an electronic receipt. legalTipSurcharge: the installation's setting.
    static std::optional<ReceiptFigures> of(const StoredSale &sale, int legalTipSurcharge,
                                            QString *problem);
    // A consumer receipt below this is summarised rather than sent whole.
    static Money summaryLimit() { return taxreports::TaxMonth::consumerThreshold(); }
    // Rounded to the cent, half to even, as printed invoices round.
    static Money cents(Money amount);
};

} // namespace quendra::ecf
