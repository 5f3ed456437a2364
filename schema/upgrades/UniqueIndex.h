#pragma once

#include "schema/DdlRenderer.h"

#include <QSqlDatabase>
#include <vector>

namespace quendra::schema {

// Turns the plain index on `columns` into the unique key the table definition
// now declares. Rows stored twice before the upgrade keep a plain index
// instead: the programs still refuse new duplicates, and once the old pair is
// resolved a later upgrade run adds the key.
void makeUnique(const QSqlDatabase &db, const DdlRenderer &ddl, const char *table,
                const std::vector<const char *> &columns);

} // namespace quendra::schema
