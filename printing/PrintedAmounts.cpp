/*
 * Rounds amounts to whole cents for printing. Each part is rounded on its own, then the gap
 * between the rounded total and the sum of the rounded parts is closed one cent at a time on the
 * adjustable parts.
 */
#include "PrintedAmounts.h"

#include <algorithm>
#include <numeric>

namespace quendra::printing {

namespace {

// The number of Money units in one cent; rounding to cents means rounding to a multiple of this.
constexpr std::int64_t UnitsPerCent = Money::Scale / 100;

} // namespace

Money PrintedAmounts::roundedToCents(Money amount)
{
    return Money::fromUnits(divideRoundHalfEven(amount.units(), UnitsPerCent) * UnitsPerCent);
}

QList<Money> PrintedAmounts::addingUpTo(const QList<Money> &parts, Money total,
                                        const QList<bool> &fixed)
{
    QList<Money> printed;
    printed.reserve(parts.size());
    for (const Money part : parts)
        printed << roundedToCents(part);
    const Money sum = std::accumulate(printed.cbegin(), printed.cend(), Money());
    // Both sides are already whole cents, so this division is exact; a negative count means the
    // parts print one or more cents too high.
    std::int64_t missingCents = (roundedToCents(total) - sum).units() / UnitsPerCent;
    if (missingCents == 0)
        return printed;
    // What rounding took off each part (positive: rounded down).
    QList<int> candidates;
    for (int i = 0; i < parts.size(); ++i) {
        // Fixed parts and zero parts are never adjusted, so a line that is zero never prints as
        // 0.01.
        if (!fixed.value(i, false) && parts[i] != Money())
            candidates << i;
    }
    if (candidates.isEmpty())
        return printed;
    const auto takenOff = [&](int i) { return (parts[i] - printed[i]).units(); };
    const int step = missingCents > 0 ? 1 : -1;
    // The stable sort keeps the parts' own order on ties. When cents are missing, the part rounded
    // down the most comes first; when cents are over, the part rounded up the most comes first.
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
        return step > 0 ? takenOff(a) > takenOff(b) : takenOff(a) < takenOff(b);
    });
    // The index wraps around, so a gap larger than the number of candidates gives some parts more
    // than one cent.
    for (qsizetype k = 0; missingCents != 0; ++k, missingCents -= step) {
        const int i = candidates[k % candidates.size()];
        printed[i] += Money::fromUnits(step * UnitsPerCent);
    }
    return printed;
}

} // namespace quendra::printing
