#pragma once

#include <QString>

namespace quendra::schema {

// A pending-lines count (MOV_PEN) that does not match the line table.
struct StockPendingDifference
{
    QString lines; // the line table
    int key = 0;   // the header key the lines carry
    int stored = 0;
    int expected = 0;
};

} // namespace quendra::schema
