#pragma once

#include <QtGlobal>

namespace quendra::schema {

// What a column of the shared tables holds, read from the table definitions,
// so the editors' fields take exactly that and no number is repeated by hand.
// Both throw std::logic_error for a column that is not of the asked kind.
int textWidth(const char *table, const char *column);

struct IntegerRange
{
    qint64 minimum;
    qint64 maximum;
};
IntegerRange integerRange(const char *table, const char *column);

} // namespace quendra::schema
