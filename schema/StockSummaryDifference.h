#pragma once

#include <QString>

namespace quendra::schema {

// One summary row that does not match the history: what PDT_MOV holds and
// what the history says, for a product and period (a missing row reads as zeros).
struct StockSummaryDifference
{
    int productId = 0;
    int level = 0;      // 1 a day, 2 a month, 3 a year
    QString start;      // the period's first day, as stored
    int stored[5] = {}; // VTA, ENT, SEP, AJT, EXT
    int expected[5] = {};
};

} // namespace quendra::schema
