#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <optional>

namespace quendra {

// A shift of the working day (DAT_TRN).
struct ShiftRow
{
    int id = 0; // 0 for a shift not stored yet
    QString name;
    QTime start; // invalid when not given
    QTime end;   // earlier than start for a shift across midnight
    QString remarks;
    int stamp = 0; // COD_EDM as read
};

// Reading and writing shifts. Names are kept trimmed and in upper case, and no
// two shifts share one: the check and the write run in one transaction that
// holds every shift row, so two stations cannot both store a name.
class ShiftStore
{
public:
    // NOM_TRN and OBS_TRN hold this many characters.
    static constexpr int NameLength = 50;
    static constexpr int RemarksLength = 255;

    enum class SaveResult { Saved, EmptyName, DuplicateName, Changed, Gone };
    enum class RemoveResult { Removed, HasInvoices, Gone };

    // Every shift in table order, for the lists.
    static QString listSql();
    static std::optional<ShiftRow> byId(const QSqlDatabase &db, int id);
    static QString normalizedName(const QString &name);

    // Inserts a new shift or updates one unchanged since it was read, with a
    // new change stamp; `row` gets its key and stamp. Throws DbError.
    static SaveResult save(const QSqlDatabase &db, ShiftRow &row);
    static bool hasInvoices(const QSqlDatabase &db, int id);
    // A shift that no invoice refers to. Throws DbError.
    static RemoveResult remove(const QSqlDatabase &db, int id);
};

} // namespace quendra
