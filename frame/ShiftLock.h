#pragma once

#include <QSqlDatabase>

namespace quendra {

// Stations writing what belongs to one shift (its count, its cash count) queue
// on the shift's row inside their write transaction, so the checks they make
// next see whatever the station before them stored.
void queueOnShift(const QSqlDatabase &db, int shiftId);

} // namespace quendra
