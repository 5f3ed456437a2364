/*
 * Collects one month of stored invoices into the sales lines, voided receipts, consumer-final
 * totals and warnings used by the tax files and the report window. add() is called once per
 * invoice and routes it by state. Voided invoices go to addVoid(). Billed ones pass the receipt
 * checks and the local-currency conversion in saleOf(), then go to either the consumer summary or
 * the sales list. Each check that returns text becomes a warning tied to that invoice, and no
 * warning stops the collection.
 */
#include "TaxMonth.h"

#include "ReceiptChecks.h"
#include "invoicing/Currency.h"
#include "invoicing/VoidReasons.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra::taxreports {

namespace {

using invoicing::Currency;

Currency currencyOf(int code)
{
    // Any code other than the dollar and euro codes is treated as local currency.
    return code == int(Currency::UsDollar) ? Currency::UsDollar
           : code == int(Currency::Euro)   ? Currency::Euro
                                           : Currency::Local;
}

} // namespace

// The month is kept as its first day, whatever day is passed.
TaxMonth::TaxMonth(const QString &rnc, const QDate &month, int legalTipSurcharge)
    : m_rnc(rnc), m_month(month.year(), month.month(), 1), m_legalTip(legalTipSurcharge)
{
}

void TaxMonth::warnAbout(TaxWarning::About about, const StoredInvoice &invoice, const QString &text)
{
    // Empty text means the check passed, so callers can pass any check result without filtering
    // it.
    if (!text.isEmpty())
        m_warnings.append({about, invoice.id, invoice.dispatch, invoice.receipt, text});
}

Money TaxMonth::inLocalCurrency(const StoredInvoice &invoice, Money amount)
{
    // Converts with the exchange rates stored on the invoice itself.
    return invoicing::convertPrice(amount, currencyOf(invoice.currency), Currency::Local,
                                   {invoice.usRate, invoice.euroRate});
}

SaleEntry TaxMonth::saleOf(const StoredInvoice &invoice)
{
    const auto local = [&invoice](Money amount) { return inLocalCurrency(invoice, amount); };
    const Money total = local(invoice.total);
    // The legal tip setting picks surcharge1 or surcharge2; any other value reports no tip.
    const Money tip = m_legalTip == 1   ? local(invoice.surcharge1)
                      : m_legalTip == 2 ? local(invoice.surcharge2)
                                        : Money();
    SaleEntry sale;
    sale.buyerDocument = invoice.document;
    sale.receipt = invoice.receipt;
    sale.date = invoice.date;
    sale.tax = local(invoice.tax);
    sale.legalTip = tip;
    // Whatever of the total is neither tax nor tip counts as the amount before tax.
    sale.amountBeforeTax = total - sale.tax - tip;
    // Change comes out of the cash first; what was not paid was sold on credit.
    const Money cash = local(invoice.cash);
    const Money card = local(invoice.card);
    // Worked cases with a total of 100. Cash 150 gives change 50, all from cash, leaving cash 100.
    // Cash 10 and card 120 give change 30: 10 comes from cash and 20 from card, leaving cash 0 and
    // card 100. Cash 30 alone gives change -70, so credit is 70.
    const Money change = cash + card - total;
    const Money fromCash = std::clamp(change, Money(), std::max(cash, Money()));
    sale.cash = cash - fromCash;
    sale.card = card - std::max(change - fromCash, Money());
    sale.credit = std::max(-change, Money());

    const QList<std::pair<QString, Money *>> amounts = {
        {u"monto facturado"_s, &sale.amountBeforeTax},
        {u"ITBIS"_s, &sale.tax},
        {u"propina legal"_s, &sale.legalTip},
        {u"efectivo"_s, &sale.cash},
        {u"tarjeta"_s, &sale.card}};
    // Negative amounts are warned about and reported as zero. Credit is not listed because max()
    // already keeps it at zero or above.
    for (const auto &[name, amount] : amounts) {
        if (*amount < Money()) {
            warnAbout(TaxWarning::About::Sale, invoice,
                      u"Monto negativo en %1 (%2); se informa 0.00."_s.arg(
                          name, MonthlyFiles::amountText(*amount)));
            *amount = Money();
        }
    }
    return sale;
}

void TaxMonth::add(const StoredInvoice &invoice)
{
    // Only the AN and FC states are reported; any other state is skipped without a warning.
    if (invoice.state == u"AN"_s) {
        addVoid(invoice);
        return;
    }
    if (invoice.state != u"FC"_s)
        return;
    warnAbout(TaxWarning::About::Sale, invoice, ReceiptChecks::document(invoice.document));
    if (!invoice.receipt.isEmpty())
        warnAbout(TaxWarning::About::Sale, invoice,
                  ReceiptChecks::receiptForm(invoice.receipt, invoice.receiptType));

    const bool toCompany = invoice.receiptType >= 2 && invoice.receiptType <= 4;
    const SaleEntry sale = saleOf(invoice);
    // Consumer-type receipts under the threshold go only into the month's summary. They skip the
    // buyer and missing-NCF checks below and add no 607 line.
    if (!toCompany && inLocalCurrency(invoice, invoice.total) < consumerThreshold()) {
        ++m_consumers.count;
        m_consumers.amountBeforeTax += sale.amountBeforeTax;
        m_consumers.tax += sale.tax;
        m_consumers.legalTip += sale.legalTip;
        m_consumers.cash += sale.cash;
        m_consumers.card += sale.card;
        m_consumers.credit += sale.credit;
        return;
    }
    warnAbout(TaxWarning::About::Sale, invoice,
              ReceiptChecks::buyerRequired(invoice.receiptType, invoice.document));
    // A sale without an NCF is warned about and left out of the 607.
    if (invoice.receipt.isEmpty()) {
        warnAbout(TaxWarning::About::Sale, invoice,
                  u"La factura no tiene NCF y no se puede informar en el 607."_s);
        return;
    }
    m_sales.append(sale);
}

void TaxMonth::addVoid(const StoredInvoice &invoice)
{
    // A voided order that never took a number has nothing to report.
    if (invoice.receipt.isEmpty())
        return;
    warnAbout(TaxWarning::About::Void, invoice,
              ReceiptChecks::receiptForm(invoice.receipt, invoice.receiptType));
    int reason = invoice.voidReason;
    // An invalid reason is replaced by the default code, so every void line carries a valid
    // reason.
    if (!invoicing::VoidReason::isValid(reason)) {
        reason = invoicing::VoidReason::Default;
        warnAbout(TaxWarning::About::Void, invoice,
                  u"Anulada sin motivo registrado; se informa el motivo %1."_s.arg(
                      invoicing::VoidReason::codeText(reason)));
    }
    m_voids.append({invoice.receipt, invoice.date, reason});
}

} // namespace quendra::taxreports
