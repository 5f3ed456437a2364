/*
 * Helpers that build ColumnDef and IndexDef values for the table definitions, one per column type.
 * Only text and optionalText pass a length, and the rest leave the length at ColumnDef's default.
 */
#pragma once

#include "TableDef.h"

// Short spellings for the table definitions, so each reads like the data model.
namespace quendra::schema::columns {

inline ColumnDef autoKey(const char *name)
{
    return {name, ColumnType::AutoKey};
}
inline ColumnDef integer(const char *name)
{
    return {name, ColumnType::Integer};
}
inline ColumnDef smallint(const char *name)
{
    return {name, ColumnType::SmallInt};
}
inline ColumnDef word(const char *name)
{
    return {name, ColumnType::Word};
}
inline ColumnDef bigint(const char *name)
{
    return {name, ColumnType::BigInt};
}
inline ColumnDef real(const char *name)
{
    return {name, ColumnType::Float};
}
inline ColumnDef money(const char *name)
{
    return {name, ColumnType::Money};
}
inline ColumnDef date(const char *name)
{
    return {name, ColumnType::Date};
}
inline ColumnDef time(const char *name)
{
    return {name, ColumnType::Time};
}
// Text columns without a stated length hold 20 characters.
inline ColumnDef text(const char *name, int length = 20)
{
    return {name, ColumnType::Text, length};
}
inline ColumnDef optionalText(const char *name, int length)
{
    // Same as text, except that the fourth ColumnDef field is set to true and the length must be
    // given.
    return {name, ColumnType::Text, length, true};
}
inline ColumnDef memo(const char *name)
{
    return {name, ColumnType::Memo};
}
inline ColumnDef longMemo(const char *name)
{
    return {name, ColumnType::LongMemo};
}
inline ColumnDef dateTime(const char *name)
{
    return {name, ColumnType::DateTime};
}

// The columns go in order into the IndexDef, and the second field tells the index kind: false for
// index, true for uniqueIndex.
inline IndexDef index(std::vector<const char *> cols)
{
    return {std::move(cols), false};
}
inline IndexDef uniqueIndex(std::vector<const char *> cols)
{
    return {std::move(cols), true};
}

} // namespace quendra::schema::columns
