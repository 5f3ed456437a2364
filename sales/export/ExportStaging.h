#pragma once

#include "ExportName.h"
#include "SqlInsertWriter.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>

class QIODevice;

namespace quendra {

// The three staging tables of the web export: filled from the company data,
// the cash counts and the invoices of a range, written out as the dump tool
// would, and emptied again.
class ExportStaging
{
public:
    // In the order they are filled and dumped.
    static QStringList tables();
    static QList<SqlInsertWriter::Column> columns(const QString &table);

    // Empties the three tables and fills them for the range (the filling in
    // one transaction). Throws DbError.
    static void fill(const QSqlDatabase &db, int branch, const ExportRange &range);
    // Throws DbError.
    static void empty(const QSqlDatabase &db);
    // The INSERT statements of the three tables, for an engine without the
    // dump tool. `goOn` is asked now and then; false stops the writing.
    // Throws DbError; false when the device refused a write or it was stopped.
    static bool write(const QSqlDatabase &db, QIODevice &out, const std::function<bool()> &goOn);
};

} // namespace quendra
