#pragma once

#include "frame/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace quendra {

// A cash-count adjustment (DAT_ACE) or the header of a shift adjustment
// (DAT_ACT): one per date and shift.
struct AdjustmentRow
{
    int id = 0; // 0 until saved
    QDate date;
    int shift = 0; // 0: none chosen
    Money amount;  // cash-count adjustments only
    QString reasons;
    int createdBy = 0;
    int changedBy = 0;
};

// A product line of a shift adjustment (ACT_DTA).
struct AdjustmentLine
{
    int lineId = 0;
    int adjustment = 0; // the adjustment, or the editor's working id
    int product = 0;
    QString productCode;
    QString productName;
    int quantity = 0;
    QString reasons;
    int createdBy = 0;
    int changedBy = 0;
};

// The database work of the two kinds of adjustment. Every save checks the
// date and shift against the other adjustments in the same transaction as
// the write, and the unique key on date and shift settles two stations saving
// at once: the later one is refused as a duplicate.
class AdjustmentStore
{
public:
    enum class Kind { Cash, Shift };
    enum class SaveResult { Saved, Duplicate };

    // Another adjustment of the kind with that date and shift (not `exceptId`), or 0.
    static int duplicateOf(const QSqlDatabase &db, Kind kind, const QDate &date, int shift,
                           int exceptId);
    static std::optional<AdjustmentRow> load(const QSqlDatabase &db, Kind kind, int id);
    // What an editor starts from: a new adjustment of today by the user, or a
    // stored one the user is changing.
    static AdjustmentRow startNew(int userId);
    static std::optional<AdjustmentRow> loadForChange(const QSqlDatabase &db, Kind kind, int id,
                                                      int userId);
    // Inserts or updates the row and writes `logText(id)` under `logUser`, one
    // transaction; a shift adjustment also takes the lines of `workingId`.
    static SaveResult save(const QSqlDatabase &db, Kind kind, AdjustmentRow &row, int workingId,
                           int logUser, const std::function<QString(int id)> &logText);
    // Removes the adjustment (and a shift adjustment's lines); `logText` empty writes no log.
    static void remove(const QSqlDatabase &db, Kind kind, int id, int logUser,
                       const QString &logText);

    static QString shiftName(const QSqlDatabase &db, int shift);

    // Lines of a shift adjustment: those of the stored adjustment and those
    // added under the editor's working id.
    static QList<AdjustmentLine> lines(const QSqlDatabase &db, int adjustmentId, int workingId);
    // The product with that code (IDN_PDT), or 0.
    static int productByCode(const QSqlDatabase &db, const QString &code);
    static bool hasProduct(const QSqlDatabase &db, int adjustmentId, int workingId, int product);
    static void addLine(const QSqlDatabase &db, const AdjustmentLine &line);
    static void updateLine(const QSqlDatabase &db, const AdjustmentLine &line);
    static void removeLine(const QSqlDatabase &db, int lineId);
    // The lines still under a working id (an editor closed without saving).
    static void dropWorkingLines(const QSqlDatabase &db, int workingId);
};

} // namespace quendra
