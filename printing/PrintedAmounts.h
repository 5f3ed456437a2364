#pragma once

#include "frame/Money.h"

#include <QList>

namespace quendra::printing {

// Amounts rounded to cents for a printout so that the printed parts add up to
// their printed total. Each part is rounded half to even; the cents still
// missing or left over then go, one at a time, to the parts that rounding
// moved furthest the other way (largest remainder). Parts are signed (a
// discount is negative); `fixed` parts (the sub-total) are rounded alone and
// never adjusted. The total itself is never changed: it is what was charged.
class PrintedAmounts
{
public:
    static QList<Money> addingUpTo(const QList<Money> &parts, Money total,
                                   const QList<bool> &fixed = {});
    static Money roundedToCents(Money amount);
};

} // namespace quendra::printing
