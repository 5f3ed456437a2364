#pragma once

#include "count/CountRows.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <optional>

namespace quendra {

// The shift counts and their lines. New lines are keyed by the count window's
// working id until the count is saved.
class CountStore
{
public:
    // The main register's working date (first row of DAT_PMT); null when unset.
    static QDate workingDate(const QSqlDatabase &db);
    static QList<ShiftRow> shifts(const QSqlDatabase &db);
    static QString shiftName(const QSqlDatabase &db, int shiftId);

    // Listed products with their display names, for the line editor's look-up.
    static QList<QPair<int, QString>> listedProducts(const QSqlDatabase &db);

    static std::optional<CountRow> count(const QSqlDatabase &db, int id);
    // Lines keyed by the count's id or by the working id, in the order they were added.
    static QList<CountLineRow> lines(const QSqlDatabase &db, int countId, int workingId);

    // Another count (not exceptId) on that date and shift.
    static bool otherCountExists(const QSqlDatabase &db, const QDate &date, int shiftId,
                                 int exceptId);
    // The product is already on a line of the count.
    static bool productCounted(const QSqlDatabase &db, int countId, int workingId, int productId);

    // Inserts an appended line or updates a stored one, with a new stamp.
    static void saveLine(const QSqlDatabase &db, CountLineRow &line);
    static void removeLine(const QSqlDatabase &db, int lineId);

    static bool shiftExists(const QSqlDatabase &db, int shiftId);

    enum class SaveResult { Saved, ShiftTaken, NoSuchShift };
    // Saves the count and re-keys its working lines, all or nothing, and lets
    // the working id go. Refuses when another count holds the date and shift by
    // then (another workstation may have saved one since the shift was chosen),
    // or the shift is not (or no longer) in DAT_TRN.
    static SaveResult save(const QSqlDatabase &db, CountRow &count, int workingId, int userId);
    // Drops the lines a count window added and did not save, and its working id.
    static void discardWorkingLines(const QSqlDatabase &db, int workingId);
    // Deletes the count with its lines; the deletion is logged.
    static void remove(const QSqlDatabase &db, int countId, int userId);
};

} // namespace quendra
