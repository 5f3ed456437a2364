#pragma once

#include "MonthlyFiles.h"
#include "invoicing/Rate.h"

namespace quendra::taxreports {

// One invoice of the month as stored, its amounts in its own currency.
struct StoredInvoice
{
    qint64 id = 0;
    QString dispatch; // IDN_FAC
    QDate date;
    QString state;       // "FC" valid, "AN" voided
    int receiptType = 1; // NCTP_CLT
    QString receipt;     // NCF_NCF; empty without a number
    QString document;    // DCL_CLT
    int voidReason = 0;  // TAN_FAC
    int currency = 1;    // COD_MND
    invoicing::Rate usRate;
    invoicing::Rate euroRate;
    Money total;
    Money tax;
    Money surcharge1;
    Money surcharge2;
    Money cash; // tendered
    Money card;
};

// Something the owner should look at before sending the files.
struct TaxWarning
{
    enum class About { Month, Sale, Void };
    About about = About::Month;
    qint64 invoice = 0; // 0: not about one invoice
    QString dispatch;
    QString receipt;
    QString text;
};

// The consumer receipts not reported one by one, as the authority's form asks
// for them: in local currency.
struct ConsumerSummary
{
    int count = 0;
    Money amountBeforeTax;
    Money tax;
    Money legalTip;
    Money cash;
    Money card;
    Money credit;

    bool operator==(const ConsumerSummary &) const = default;
};

// A month's reports, assembled invoice by invoice in receipt order.
class TaxMonth
{
public:
    // Consumer receipts whose total in local currency (tax and tip included,
    // the e-CF's "monto total") reaches this are reported one by one.
    static Money consumerThreshold() { return Money::fromUnits(250000 * Money::Scale); }

    // legalTipSurcharge: which surcharge (1 or 2) is the legal tip; 0 none.
    TaxMonth(const QString &rnc, const QDate &month, int legalTipSurcharge);

    void add(const StoredInvoice &invoice);
    // A warning about the month as a whole.
    void warn(const QString &text)
    {
        m_warnings.append({TaxWarning::About::Month, 0, {}, {}, text});
    }

    const QString &rnc() const { return m_rnc; }
    const QDate &month() const { return m_month; }
    const QList<SaleEntry> &sales() const { return m_sales; }
    const QList<VoidEntry> &voids() const { return m_voids; }
    const ConsumerSummary &consumers() const { return m_consumers; }
    const QList<TaxWarning> &warnings() const { return m_warnings; }

    QByteArray salesFile() const { return MonthlyFiles::salesFile(m_rnc, m_month, m_sales); }
    QByteArray voidsFile() const { return MonthlyFiles::voidsFile(m_rnc, m_month, m_voids); }

    // An invoice's figures in local currency at its own rates, the way the
    // sales file reports them; negative amounts are warned about and reported as 0.
    SaleEntry saleOf(const StoredInvoice &invoice);
    // An amount of the invoice at its own rates (the sales screens' conversion).
    static Money inLocalCurrency(const StoredInvoice &invoice, Money amount);

private:
    void addVoid(const StoredInvoice &invoice);
    void warnAbout(TaxWarning::About about, const StoredInvoice &invoice, const QString &text);

    QString m_rnc;
    QDate m_month;
    int m_legalTip;
    QList<SaleEntry> m_sales;
    QList<VoidEntry> m_voids;
    ConsumerSummary m_consumers;
    QList<TaxWarning> m_warnings;
};

} // namespace quendra::taxreports
