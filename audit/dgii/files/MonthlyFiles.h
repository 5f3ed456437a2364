#pragma once

#include "frame/Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QStringList>

namespace quendra::taxreports {

// One receipt of the month's sales file, its amounts already in local currency.
struct SaleEntry
{
    QString buyerDocument;   // as typed on the invoice; only its digits are reported
    QString receipt;         // NCF
    QString modifiedReceipt; // the receipt a credit note corrects; empty otherwise
    QDate date;
    Money amountBeforeTax; // everything billed but the tax and the legal tip
    Money tax;
    Money legalTip;
    Money cash;
    Money card;
    Money credit;
};

// One voided receipt of the month's voids file.
struct VoidEntry
{
    QString receipt;
    QDate date;
    int reason = 0; // 1 … 10
};

// The two monthly text files the tax authority receives: sales (607) and
// voided receipts (608). A header "kind|RNC|AAAAMM|lines", then one line per
// receipt, fields separated by "|"; every line ends in CR LF, the line end
// the authority's own workstation tools read and write.
class MonthlyFiles
{
public:
    enum class Kind { Sales = 607, Voids = 608 };
    static constexpr int SalesFieldCount = 23;

    static QString kindText(Kind kind) { return QString::number(int(kind)); }
    // "AAAAMM" of the month the date lies in.
    static QString periodText(const QDate &month);
    // "607_<RNC>_<AAAAMM>.txt"
    static QString fileName(Kind kind, const QString &rnc, const QDate &month);
    // Two decimals, a point, no thousands separator, half to even to the cent.
    static QString amountText(Money amount);
    // 1 for an RNC (9 digits), 2 for a cedula (11), empty otherwise.
    static QString documentKind(const QString &digits);

    static QStringList saleFields(const SaleEntry &sale);
    static QStringList voidFields(const VoidEntry &entry);
    static QStringList header(Kind kind, const QString &rnc, const QDate &month, qsizetype lines);

    // The whole file: the header and every line, each ended by CR LF.
    static QByteArray render(const QStringList &header, const QList<QStringList> &lines);
    static QByteArray salesFile(const QString &rnc, const QDate &month,
                                const QList<SaleEntry> &sales);
    static QByteArray voidsFile(const QString &rnc, const QDate &month,
                                const QList<VoidEntry> &voids);
};

} // namespace quendra::taxreports
