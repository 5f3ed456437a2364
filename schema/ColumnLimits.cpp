/*
 * Looks up the limits of a column in the table definitions from Tables.h. Text columns give their
 * length, and whole-number columns give the range of their storage type. A missing table or
 * column, or a column of the wrong kind, throws std::logic_error instead of returning a default.
 */
#include "ColumnLimits.h"

#include "Tables.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace quendra::schema {

namespace {

// Linear search by exact, case-sensitive name. An unknown table and an unknown column both throw
// the same "no column" error.
const ColumnDef &columnOf(const char *table, const char *column)
{
    if (const TableDef *t = findTable(table)) {
        for (const ColumnDef &c : t->columns) {
            if (std::strcmp(c.name, column) == 0)
                return c;
        }
    }
    throw std::logic_error(std::string("no column ") + table + "." + column);
}

} // namespace

int textWidth(const char *table, const char *column)
{
    const ColumnDef &c = columnOf(table, column);
    if (c.type != ColumnType::Text)
        throw std::logic_error(std::string(column) + " is not a text column");
    return c.length;
}

IntegerRange integerRange(const char *table, const char *column)
{
    const ColumnDef &c = columnOf(table, column);
    switch (c.type) {
    case ColumnType::Integer:
    case ColumnType::AutoKey:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    case ColumnType::SmallInt:
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    // Word is unsigned, so its range is 0 to 65535. The signed types use their full
    // two's-complement range.
    case ColumnType::Word:
        return {0, std::numeric_limits<quint16>::max()};
    case ColumnType::BigInt:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    default:
        throw std::logic_error(std::string(column) + " is not a whole-number column");
    }
}

} // namespace quendra::schema
