#pragma once

#include <functional>

class QSqlRecord;

namespace quendra {

// Where a report view's rows come from when they are read while the report
// renders: one row at a time, in order, none of them kept. Each read starts
// again from the first row.
class ReportRowSource
{
public:
    virtual ~ReportRowSource() = default;
    // Calls `visit` with every row; throws DbError when the rows cannot be read.
    virtual void forEachRow(const std::function<void(const QSqlRecord &row)> &visit) const = 0;
};

} // namespace quendra
