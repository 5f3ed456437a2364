/*
 * Turns a month's sale and void entries into the text lines of the 607 and 608 files. Each entry
 * becomes a list of field texts, and a header line carries the kind, RNC, period and line count.
 * render() joins the fields with '|', encodes them as UTF-8 and ends each line with CR LF. The
 * report window uses saleFields and voidFields too, so its grids show exactly what the files will
 * hold.
 */
#include "MonthlyFiles.h"

#include "frame/TaxIds.h"
#include "invoicing/VoidReasons.h"

using namespace Qt::StringLiterals;

namespace quendra::taxreports {

namespace {

// Written as the income type on every sales line.
const QString IncomeFromOperations = u"01"_s;

QString dateText(const QDate &date)
{
    return date.toString(u"yyyyMMdd"_s);
}

} // namespace

QString MonthlyFiles::periodText(const QDate &month)
{
    return month.toString(u"yyyyMM"_s);
}

QString MonthlyFiles::fileName(Kind kind, const QString &rnc, const QDate &month)
{
    return kindText(kind) + u'_' + rnc + u'_' + periodText(month) + u".txt"_s;
}

// Rounds the unit count half to even into cents, then splits it into whole and cent parts. The
// sign comes from the cents rather than the whole part: -5 cents gives whole 0 and rest -5 and
// renders as -0.05, and -1234 cents renders as -12.34.
QString MonthlyFiles::amountText(Money amount)
{
    const std::int64_t cents = divideRoundHalfEven(amount.units(), Money::Scale / 100);
    const std::int64_t whole = cents / 100;
    const std::int64_t rest = cents % 100;
    const QString sign = cents < 0 ? u"-"_s : QString();
    return sign + QString::number(whole < 0 ? -whole : whole) + u'.' +
           u"%1"_s.arg(rest < 0 ? -rest : rest, 2, 10, QChar(u'0'));
}

QString MonthlyFiles::documentKind(const QString &digits)
{
    if (digits.size() == 9)
        return u"1"_s;
    if (digits.size() == 11)
        return u"2"_s;
    return {};
}

QStringList MonthlyFiles::saleFields(const SaleEntry &sale)
{
    // Only the digits of the typed document are reported, and its kind comes from their count. A
    // document of any other length gets an empty kind.
    const QString document = TaxIds::digitsOf(sale.buyerDocument);
    // One zero text, reused for every column this program never fills.
    const QString zero = amountText({});
    // Exactly SalesFieldCount fields in SalesCaptions' order. The withholding date stays empty
    // rather than zero.
    return {document,
            documentKind(document),
            sale.receipt,
            sale.modifiedReceipt,
            IncomeFromOperations,
            dateText(sale.date),
            QString(), // no withholding
            amountText(sale.amountBeforeTax),
            amountText(sale.tax),
            zero, // ITBIS withheld
            zero, // ITBIS perceived
            zero, // income tax withheld
            zero, // income tax perceived
            zero, // selective tax
            zero, // other taxes
            amountText(sale.legalTip),
            amountText(sale.cash),
            zero, // cheque or transfer
            amountText(sale.card),
            amountText(sale.credit),
            zero,  // vouchers
            zero,  // swap
            zero}; // other forms
}

QStringList MonthlyFiles::voidFields(const VoidEntry &entry)
{
    return {entry.receipt, dateText(entry.date), invoicing::VoidReason::codeText(entry.reason)};
}

// The count is of body lines only; the header itself is not included.
QStringList MonthlyFiles::header(Kind kind, const QString &rnc, const QDate &month, qsizetype lines)
{
    return {kindText(kind), rnc, periodText(month), QString::number(lines)};
}

QByteArray MonthlyFiles::render(const QStringList &header, const QList<QStringList> &lines)
{
    QByteArray out;
    // Every line, the header included, gets the same separator and CR LF ending.
    const auto append = [&out](const QStringList &fields) {
        out += fields.join(u'|').toUtf8();
        out += "\r\n";
    };
    append(header);
    for (const QStringList &line : lines)
        append(line);
    return out;
}

QByteArray MonthlyFiles::salesFile(const QString &rnc, const QDate &month,
                                   const QList<SaleEntry> &sales)
{
    QList<QStringList> lines;
    lines.reserve(sales.size());
    for (const SaleEntry &sale : sales)
        lines << saleFields(sale);
    // lines.size() equals sales.size(), since each sale makes exactly one line.
    return render(header(Kind::Sales, rnc, month, lines.size()), lines);
}

QByteArray MonthlyFiles::voidsFile(const QString &rnc, const QDate &month,
                                   const QList<VoidEntry> &voids)
{
    QList<QStringList> lines;
    lines.reserve(voids.size());
    for (const VoidEntry &entry : voids)
        lines << voidFields(entry);
    return render(header(Kind::Voids, rnc, month, lines.size()), lines);
}

} // namespace quendra::taxreports
