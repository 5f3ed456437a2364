#pragma once

#include "WorkingLine.h"
#include "invoicing/OrderLines.h"

#include <QSqlDatabase>
#include <optional>

namespace quendra {

// The working lines the keypad and the line dialogs write, beside the reads
// and removals of invoicing::OrderLines.
class WorkingLineStore
{
public:
    // Largest quantity a line holds (CTD_FAC is a small integer).
    static constexpr int MaxQuantity = 32767;

    static std::optional<WorkingLine> read(const QSqlDatabase &db, qint64 lineId);
    // Stores a new line under the owner's working id, with a fresh change
    // stamp, due on the next kitchen ticket. Returns its ID_DTA.
    static qint64 insert(const QSqlDatabase &db, const invoicing::OrderLines::Owner &owner,
                         const WorkingLine &line, int userId);
    // Saves a stored line only while it still carries the change stamp it was
    // read with. False: another station changed or removed it; nothing written.
    static bool update(const QSqlDatabase &db, const WorkingLine &line, int userId);
};

} // namespace quendra
