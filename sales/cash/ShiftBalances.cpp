#include "ShiftBalances.h"

#include "frame/Db.h"
#include "invoicing/Currency.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace quendra {

using invoicing::Currency;
using invoicing::Rate;

namespace {

// Plain decimal text of at most four places ("-1234.5000", as MariaDB hands
// DECIMAL(19,4) back), read digit by digit; nothing else is taken.
std::optional<Money> plainDecimal(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == u'-';
    if (negative)
        ++i;
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < n && text[i].isDigit(); ++i, ++digits) {
        if (digits == 14)
            return std::nullopt;
        whole = whole * 10 + text[i].digitValue();
    }
    if (digits == 0)
        return std::nullopt;
    std::int64_t fraction = 0;
    int places = 0;
    if (i < n && text[i] == u'.') {
        for (++i; i < n && text[i].isDigit(); ++i, ++places) {
            if (places == 4)
                return std::nullopt;
            fraction = fraction * 10 + text[i].digitValue();
        }
    }
    if (i != n)
        return std::nullopt;
    for (; places < 4; ++places)
        fraction *= 10;
    const std::int64_t units = whole * Money::Scale + fraction;
    return Money::fromUnits(negative ? -units : units);
}

// A stored amount, read without the general text round trip of
// Money::fromVariant where the value is plainly one of four decimals (a shift
// of thousands of invoices would feel it): a double that is exactly the
// nearest to such a value (SQLite, and MariaDB's DOUBLE), or plain decimal
// text (MariaDB's DECIMAL). Anything else goes the general way.
Money amountOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double) {
        const double v = value.toDouble();
        if (std::abs(v) < 1e11) {
            const auto units = std::llround(v * double(Money::Scale));
            if (double(units) / double(Money::Scale) == v)
                return Money::fromUnits(units);
        }
    } else if (value.typeId() == QMetaType::QString) {
        if (const std::optional<Money> m = plainDecimal(value.toString()))
            return *m;
    }
    return Money::fromVariant(value);
}

} // namespace

Money ShiftBalances::inLocalCurrency(Money amount, const QVariant &currency, const QVariant &usRate,
                                     const QVariant &euroRate)
{
    const int code = currency.toInt();
    const Currency from = code == int(Currency::Local)      ? Currency::Local
                          : code == int(Currency::UsDollar) ? Currency::UsDollar
                                                            : Currency::Euro;
    return invoicing::convertPrice(
        amount, from, Currency::Local,
        {Rate::fromUnits(amountOf(usRate).units()), Rate::fromUnits(amountOf(euroRate).units())});
}

QString ShiftBalances::invoicesSql()
{
    return u"SELECT COD_MND, TUS_FAC, TEU_FAC, PEF_FAC, TDV_FAC, PTR_FAC FROM DAT_FAC"
           " WHERE FCH_FAC = ? AND COD_TRN = ? AND COD_CJA = ? AND EST_FAC = 'FC'"_s;
}

ShiftBalances ShiftBalances::of(const QSqlDatabase &db, const ShiftContext &shift)
{
    ShiftBalances b;
    QSqlQuery invoices = run(db, invoicesSql(), {shift.date, shift.shift, shift.cashRegister});
    while (invoices.next()) {
        const auto local = [&](int column) {
            return inLocalCurrency(amountOf(invoices.value(column)), invoices.value(0),
                                   invoices.value(1), invoices.value(2));
        };
        b.cash += local(3) - local(4);
        b.card += local(5);
    }
    // Summed here rather than by the engine, so no binary fraction creeps in.
    QSqlQuery removed =
        run(db, u"SELECT CTD_FAC, VAL_FAC FROM FAC_DTA2 WHERE FCH_FAC = ?"_s, {shift.date});
    while (removed.next()) {
        b.removedUnits += removed.value(0).toInt();
        b.removedValue += amountOf(removed.value(1));
    }
    QSqlQuery cancelled = run(db, u"SELECT TOT_FAC FROM FAC_CLD WHERE FCH_FAC = ?"_s, {shift.date});
    while (cancelled.next()) {
        ++b.cancelledAccounts;
        b.cancelledValue += amountOf(cancelled.value(0));
    }
    return b;
}

} // namespace quendra
