#pragma once

#include <QSqlDatabase>

namespace quendra {

// Where a table sits on the table screen (DAT_MSS.POS_MSS: zone after zone,
// TableStore::TablesPerZone buttons each).
class TablePlaces
{
public:
    // Inside the new table's save: the first button no table takes. Two
    // stations adding tables at once cannot share one: the place is unique.
    static int assign(const QSqlDatabase &db, int table);
};

} // namespace quendra
