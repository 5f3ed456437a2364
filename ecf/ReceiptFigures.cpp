/*
 * Turns a stored sale into the rounded figures that the e-CF documents state, or gives a Spanish
 * reason why it cannot be issued. of first validates the receipt number and the lines, then picks
 * the billing indicator and separates the legal tip from the other surcharges. It builds a Ledger
 * in pesos and, for dollar or euro invoices, a second one in the invoice's own currency. Finally
 * it checks the issuer and buyer data and spreads the payments so they add up to the peso total.
 * Each failing step writes problem and returns nullopt, so later steps can assume the earlier ones
 * passed.
 */
#include "ReceiptFigures.h"

#include "audit/dgii/files/ReceiptChecks.h"
#include "frame/TaxIds.h"
#include "invoicing/Currency.h"
#include "invoicing/ReceiptNumber.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace quendra::ecf {

namespace {

using Convert = std::function<Money(Money)>;

// Holds the invoice's two surcharges after the legal tip, if any, has been moved out of its slot
// into tip.
struct Parts
{
    Money tip;
    Money other1;
    Money other2;
};

// amount converts invoice amounts and price converts unit prices. Total, tax and tip are rounded
// after conversion, and the base is what remains. For example, a total of 1280.00 with ITBIS of
// 180.00, a tip of 100.00 and no other surcharge leaves a base of 1000.00.
std::optional<Ledger> ledgerOf(const StoredSale &sale, const Parts &parts, bool exemptLines,
                               const Convert &amount, const Convert &price, QString *problem)
{
    Ledger l;
    l.total = ReceiptFigures::cents(amount(sale.invoice.total));
    l.tax = ReceiptFigures::cents(amount(sale.invoice.tax));
    l.tip = ReceiptFigures::cents(amount(parts.tip));
    l.otherSurcharge =
        ReceiptFigures::cents(amount(parts.other1)) + ReceiptFigures::cents(amount(parts.other2));
    // A surcharge that subtracts lowers the base; one that adds stays outside it.
    const Money base = l.total - l.tax - l.tip - std::max(l.otherSurcharge, Money());
    if (base < Money()) {
        *problem = u"Los montos de la factura no cuadran: el total es menor que el ITBIS y "
                   "los cargos."_s;
        return std::nullopt;
    }
    Money lines;
    for (const SaleLine &line : sale.lines) {
        // Each line amount is rounded on its own, and the gap between their sum and the base goes
        // into lineAdjustment. Prices are not rounded to the cent.
        l.itemAmounts.append(ReceiptFigures::cents(amount(line.value)));
        l.itemPrices.append(price(line.price));
        lines += l.itemAmounts.last();
    }
    // Lines summing to 1050.00 on that base of 1000.00 give 50.00, which is stated as a discount.
    l.lineAdjustment = lines - base;
    l.taxable = exemptLines ? Money() : base;
    // A positive other surcharge always goes to the exempt amount, even on a taxed sale.
    l.exempt = (exemptLines ? base : Money()) + std::max(l.otherSurcharge, Money());
    return l;
}

// Legal tip and the other surcharges, as the installation's setting tells them apart.
std::optional<Parts> partsOf(const StoredSale &sale, int legalTipSurcharge, QString *problem)
{
    // Setting 1 moves surcharge 1 into tip and leaves other1 at zero, and setting 2 does the same
    // with surcharge 2. Any other value means the invoice has no legal tip.
    Parts p{Money(), sale.invoice.surcharge1, sale.invoice.surcharge2};
    if (legalTipSurcharge == 1)
        std::swap(p.tip, p.other1);
    else if (legalTipSurcharge == 2)
        std::swap(p.tip, p.other2);
    if (p.tip < Money()) {
        *problem = u"La propina legal de la factura es negativa; revise el recargo %1 de los "
                   "parámetros."_s.arg(legalTipSurcharge);
        return std::nullopt;
    }
    return p;
}

std::optional<int> billingOf(const StoredSale &sale, int ecfType, QString *problem)
{
    // rate is the whole-percent part of the ITBIS rate. whole rejects fractional rates such as
    // 18.5, which fall through to the error below.
    const auto rate = sale.taxPercent.units() / Money::Scale;
    const bool whole = sale.taxPercent.units() % Money::Scale == 0;
    // Type 44 and a zero rate are exempt (billing 4), but only when the invoice carries no ITBIS.
    if (ecfType == 44 || sale.taxPercent.units() == 0) {
        if (sale.invoice.tax != Money()) {
            *problem = ecfType == 44 ? u"Un comprobante de régimen especial no lleva ITBIS y "
                                       "la factura lo tiene."_s
                                     : u"La factura tiene ITBIS sin tasa de ITBIS."_s;
            return std::nullopt;
        }
        return 4;
    }
    if (whole && rate == 18)
        return 1;
    if (whole && rate == 16)
        return 2;
    *problem = u"La tasa de ITBIS de la factura (%1 %) no es una de las que admite el comprobante "
               "electrónico (18 % o 16 %)."_s.arg(sale.taxPercent.toDouble());
    return std::nullopt;
}

QString checkParties(const StoredSale &sale, int ecfType, Money localTotal)
{
    if (sale.issuer.rnc.isEmpty())
        return u"Los datos de la empresa no tienen RNC: regístrelo antes de emitir comprobantes "
               "electrónicos."_s;
    if (sale.issuer.name.isEmpty() || sale.issuer.address.isEmpty())
        return u"Los datos de la empresa no tienen nombre o dirección: complételos antes de "
               "emitir comprobantes electrónicos."_s;
    const QString document = TaxIds::digitsOf(sale.invoice.document);
    // Consumer receipts (type 32) need a buyer document only at or above summaryLimit; every other
    // type always needs one.
    const bool needsBuyer = ecfType != 32 || localTotal >= ReceiptFigures::summaryLimit();
    if (needsBuyer && document.isEmpty())
        return ecfType == 32 ? u"Una factura de consumo de RD$250,000.00 o más necesita el RNC "
                               "o la cédula del cliente."_s
                             : taxreports::ReceiptChecks::buyerRequired(sale.invoice.receiptType,
                                                                        sale.invoice.document);
    // A document that is present is validated even when it is not required.
    if (!document.isEmpty()) {
        if (const QString wrong = taxreports::ReceiptChecks::document(document); !wrong.isEmpty())
            return u"Documento del cliente: "_s + wrong;
    }
    if (needsBuyer && sale.buyerName.isEmpty())
        return u"El comprobante necesita el nombre o la razón social del cliente."_s;
    return {};
}

} // namespace

Money ReceiptFigures::cents(Money amount)
{
    // Rounds to a multiple of Scale/100 units, half to even. Assuming a Scale of 10000, 1.2350
    // becomes 1.24, 1.2250 becomes 1.22 and 1.2349 becomes 1.23.
    return Money::fromUnits(divideRoundHalfEven(amount.units(), Money::Scale / 100) *
                            (Money::Scale / 100));
}

std::optional<ReceiptFigures> ReceiptFigures::of(const StoredSale &sale, int legalTipSurcharge,
                                                 QString *problem)
{
    ReceiptFigures f;
    const auto number = ReceiptNumber::parse(sale.invoice.receipt);
    // The number must parse, be electronic and match the invoice's receipt type before ecfType is
    // taken from it.
    if (!number || number->form() != ReceiptNumber::Form::Electronic ||
        !number->isOfType(sale.invoice.receiptType)) {
        *problem = u"El número %1 no es un comprobante electrónico del tipo de la factura."_s.arg(
            sale.invoice.receipt);
        return std::nullopt;
    }
    f.ecfType = number->typeCode().toInt();
    if (sale.lines.isEmpty()) {
        *problem = u"La factura no tiene líneas."_s;
        return std::nullopt;
    }
    for (const SaleLine &line : sale.lines) {
        // Quantity must be above zero, while a line's value and price may be zero but not
        // negative.
        if (line.quantity <= 0 || line.value < Money() || line.price < Money()) {
            *problem = u"La línea \"%1\" tiene cantidad o valor negativo o cero; el comprobante "
                       "electrónico no lo admite."_s.arg(line.product);
            return std::nullopt;
        }
    }
    const auto billing = billingOf(sale, f.ecfType, problem);
    if (!billing)
        return std::nullopt;
    f.billing = *billing;
    f.taxRate = f.billing == 1 ? 18 : f.billing == 2 ? 16 : 0;
    const auto parts = partsOf(sale, legalTipSurcharge, problem);
    if (!parts)
        return std::nullopt;

    const taxreports::StoredInvoice &inv = sale.invoice;
    const auto local = [&inv](Money m) { return taxreports::TaxMonth::inLocalCurrency(inv, m); };
    const auto l = ledgerOf(sale, *parts, f.billing == 4, local, local, problem);
    if (!l)
        return std::nullopt;
    f.local = *l;
    // Only dollar and euro invoices get a foreign ledger. It uses the stored amounts unconverted.
    if (inv.currency == int(invoicing::Currency::UsDollar) ||
        inv.currency == int(invoicing::Currency::Euro)) {
        const bool us = inv.currency == int(invoicing::Currency::UsDollar);
        f.currencyCode = us ? u"USD"_s : u"EUR"_s;
        f.exchangeRate = us ? inv.usRate : inv.euroRate;
        // The exchange rate must be above zero and below 1000.
        if (!f.exchangeRate.isPositive() || f.exchangeRate.units() >= 1000 * Money::Scale) {
            *problem = u"La tasa de cambio de la factura (%1) no es válida."_s.arg(
                f.exchangeRate.toDouble());
            return std::nullopt;
        }
        const auto same = [](Money m) { return m; };
        const auto own = ledgerOf(sale, *parts, f.billing == 4, same, same, problem);
        if (!own)
            return std::nullopt;
        f.foreign = *own;
    }
    // tipRate is set only when the tip is positive, which happens only for settings 1 and 2. It is
    // read from whichever surcharge holds the tip.
    if (parts->tip > Money()) {
        const bool percentage =
            legalTipSurcharge == 1 ? sale.surcharge1IsPercentage : sale.surcharge2IsPercentage;
        const invoicing::Rate value =
            legalTipSurcharge == 1 ? sale.surcharge1Value : sale.surcharge2Value;
        // A tip kept as a fixed amount is still the legal ten per cent.
        f.tipRate = percentage && value.isPositive()
                        ? value
                        : invoicing::Rate::fromUnits(10 * Money::Scale);
    }
    // The parties are checked after the ledger because the buyer rule depends on the peso total.
    if (const QString wrong = checkParties(sale, f.ecfType, f.local.total); !wrong.isEmpty()) {
        *problem = wrong;
        return std::nullopt;
    }

    // Change comes out of the cash, what was not paid was sold on credit (the
    // monthly sales file's reading); rounding to the cent stays in the total.
    taxreports::TaxMonth month(sale.issuer.rnc, inv.date, legalTipSurcharge);
    const taxreports::SaleEntry paid = month.saleOf(inv);
    f.cash = cents(paid.cash);
    f.card = cents(paid.card);
    f.credit = cents(paid.credit);
    const Money rest = f.local.total - f.cash - f.card - f.credit;
    // The rounding remainder goes to credit if there is any, otherwise to cash, otherwise to card.
    // For example, a total of 100.00 with cash rounded to 99.99 puts the 0.01 back into cash. The
    // reference makes the += change that field itself.
    Money &largest = f.credit > Money() ? f.credit : f.cash > Money() ? f.cash : f.card;
    largest += rest;
    // A remainder that drives the chosen payment below zero means the payments cannot match the
    // total.
    if (largest < Money()) {
        *problem = u"Los pagos de la factura no cuadran con su total."_s;
        return std::nullopt;
    }
    return f;
}

} // namespace quendra::ecf
