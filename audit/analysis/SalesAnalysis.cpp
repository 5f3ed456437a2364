/*
 * Computes local against delivery figures of a period from one query grouped by COD_TFC. compute
 * adds every kind into `all`, copies kinds 1 and 2 into `local` and `delivery`, then fill derives
 * the averages and rounds the totals, and shares sets the percentages against `all`. fill must run
 * before shares, because the shares use the rounded totals. row flattens the result into the named
 * columns of DAT_FAC6, and printedRow turns its shares into text.
 */
#include "SalesAnalysis.h"

#include "invoicing/LocalSums.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Every figure is carried to the cent, halves to the even cent.
Money cents(std::int64_t units, std::int64_t divisor)
{
    // The quotient is rounded half to even, then rounded again to a multiple of 100 units. With
    // divisor 1: 12250 gives 12200 and 12350 gives 12400.
    const std::int64_t exact = divideRoundHalfEven(units, divisor);
    return Money::fromUnits(divideRoundHalfEven(exact, 100) * 100);
}

double share(double part, double whole)
{
    // A zero whole gives 0 instead of a division by zero.
    if (whole == 0)
        return 0;
    // Percent to two decimals, with std::round rounding halves away from zero. For example, part 1
    // of 3 gives 3333.33, rounded to 3333, then 33.33.
    return std::round(part / whole * 10000.0) / 100.0;
}

void fill(SalesFigures &f, qint64 days)
{
    // A kind with no invoices is reset completely, total included.
    if (f.count == 0) {
        f = {};
        return;
    }
    // Both averages are computed from the unrounded total, before the total itself is rounded.
    // days is period.days(), at least 1 for an ordered period.
    f.perDay = cents(f.total.units(), days);
    f.perOrder = cents(f.total.units(), f.count);
    f.total = cents(f.total.units(), 1);
}

void shares(SalesFigures &part, const SalesFigures &all)
{
    // With no invoices of the kind, both shares stay 0.
    if (part.count == 0)
        return;
    part.countShare = share(double(part.count), double(all.count));
    part.totalShare = share(double(part.total.units()), double(all.total.units()));
}

} // namespace

SalesAnalysisResult SalesAnalysis::compute(const QSqlDatabase &db, const Period &period)
{
    SalesAnalysisResult r;
    qint64 deliveryMinutes = 0;
    const QList<QVariantMap> kinds = invoicing::LocalSums::read(
        db,
        u"SELECT DAT_FAC.COD_TFC, COUNT(DAT_FAC.ID_FAC) AS CNT_FAC, "_s +
            invoicing::LocalSums(u"DAT_FAC"_s).sum(u"DAT_FAC.TOT_FAC"_s, u"TTOT_FAC"_s) +
            u", SUM(DAT_FAC.TDE_FAC) AS TTDE_FAC FROM DAT_FAC WHERE DAT_FAC.EST_FAC = 'FC'"
            " AND DAT_FAC.FCH_FAC >= ? AND DAT_FAC.FCH_FAC <= ?"
            " GROUP BY DAT_FAC.COD_TFC"_s,
        {period.first, period.last}, {u"TTOT_FAC"_s});
    for (const QVariantMap &q : kinds) {
        const int kind = q.value(u"COD_TFC"_s).toInt();
        const qint64 count = q.value(u"CNT_FAC"_s).toLongLong();
        const Money total = Money::fromVariant(q.value(u"TTOT_FAC"_s));
        // Every COD_TFC counts in `all`, including kinds other than 1 and 2, so the local and
        // delivery shares need not add up to 100.
        r.all.count += count;
        r.all.total += total;
        SalesFigures *f = kind == 1 ? &r.local : kind == 2 ? &r.delivery : nullptr;
        if (!f)
            continue;
        f->count = count;
        f->total = total;
        if (kind == 2)
            deliveryMinutes = q.value(u"TTDE_FAC"_s).toLongLong();
    }
    const qint64 days = period.days();
    fill(r.all, days);
    fill(r.local, days);
    fill(r.delivery, days);
    shares(r.local, r.all);
    shares(r.delivery, r.all);
    if (r.delivery.count > 0)
        r.averageMinutes = divideRoundHalfEven(deliveryMinutes, r.delivery.count);
    return r;
}

QVariantMap SalesAnalysisResult::row() const
{
    QVariantMap row;
    // Writes the columns of one set of figures under the suffix given. `all` has no suffix and no
    // shares, so the row holds 4 + 6 + 6 + 1 = 17 keys.
    const auto put = [&row](const QString &suffix, const SalesFigures &f, bool withShares) {
        row.insert(u"TCNT_FAC"_s + suffix, f.count);
        row.insert(u"TTOT_FAC"_s + suffix, QVariant::fromValue(f.total));
        row.insert(u"PDIA_FAC"_s + suffix, QVariant::fromValue(f.perDay));
        row.insert(u"PORD_FAC"_s + suffix, QVariant::fromValue(f.perOrder));
        if (withShares) {
            row.insert(u"PTCNT_FAC"_s + suffix, f.countShare);
            row.insert(u"PTTOT_FAC"_s + suffix, f.totalShare);
        }
    };
    put(QString(), all, false);
    put(u"L"_s, local, true);
    put(u"D"_s, delivery, true);
    row.insert(u"PTORD_FACD"_s, averageMinutes);
    return row;
}

QVariantMap SalesAnalysisResult::printedRow() const
{
    QVariantMap printed = row();
    for (auto it = printed.begin(); it != printed.end(); ++it) {
        // The four shares are the only double values in row(). Money values keep their type.
        if (it.value().typeId() == QMetaType::Double)
            it.value() = QString::number(it.value().toDouble(), 'f', 2);
    }
    return printed;
}

} // namespace quendra
