#pragma once

#include <vector>

namespace quendra::schema {

// Logical column types; DdlRenderer turns them into each engine's DDL.
enum class ColumnType {
    AutoKey,  // integer key numbered by the engine
    Integer,  // 32-bit signed
    SmallInt, // 16-bit signed; also the 0/1 flags
    Word,     // 16-bit unsigned, kept in a 32-bit column so arithmetic never wraps
    BigInt,
    Float, // double
    Money, // DECIMAL(19,4)
    Date,
    DateTime,
    Time,
    Text, // bounded text of `length` characters
    Memo, // long text
    // Text of up to megabytes (a signed document): TEXT stops at 64 KiB on MariaDB.
    LongMemo
};

struct ColumnDef
{
    const char *name;
    ColumnType type;
    int length = 0;
    // Left NULL when not given, so a unique key ignores rows that have none yet.
    bool nullable = false;
};

struct IndexDef
{
    std::vector<const char *> columns;
    bool unique = false;
};

struct TableDef
{
    const char *name;
    std::vector<ColumnDef> columns;
    // Key columns when the key is not a single AutoKey column.
    std::vector<const char *> primaryKey = {};
    std::vector<IndexDef> indexes = {};
};

} // namespace quendra::schema
