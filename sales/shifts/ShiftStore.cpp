/*
 * Reads the shift table and writes to it under guards. save and remove each run inside
 * writeTransaction and commit only when they succeed. Before checking names, save locks every
 * shift row. It detects edits from other stations through the COD_EDM stamp, because its update
 * matches the row only while the stamp is still the one that was read.
 */
#include "ShiftStore.h"

#include "ShiftTimeText.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/ShiftLock.h"
#include "frame/WriteTransaction.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Holds every shift row until the transaction ends (MariaDB locks them; on
// SQLite the write transaction already holds the file).
void holdAllShifts(const QSqlDatabase &db)
{
    // A second save waits here until the first transaction ends, so its duplicate check then sees
    // the first save's name.
    run(db, u"UPDATE DAT_TRN SET COD_EDM = COD_EDM"_s);
}

} // namespace

QString ShiftStore::listSql()
{
    return u"SELECT ID_TRN, NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM FROM DAT_TRN"
           " ORDER BY ID_TRN"_s;
}

std::optional<ShiftRow> ShiftStore::byId(const QSqlDatabase &db, int id)
{
    const auto r =
        firstRow(db,
                 u"SELECT ID_TRN, NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM FROM DAT_TRN"
                 " WHERE ID_TRN = ?"_s,
                 {id});
    if (!r)
        return std::nullopt;
    return ShiftRow{r->value(0).toInt(),
                    r->value(1).toString(),
                    ShiftTimeText::fromStored(r->value(2)),
                    ShiftTimeText::fromStored(r->value(3)),
                    r->value(4).toString(),
                    r->value(5).toInt()};
}

QString ShiftStore::normalizedName(const QString &name)
{
    // For example, " noche " becomes "NOCHE"; a name made only of spaces becomes empty, and save
    // refuses it.
    return name.trimmed().toUpper();
}

ShiftStore::SaveResult ShiftStore::save(const QSqlDatabase &db, ShiftRow &row)
{
    const QString name = normalizedName(row.name);
    if (name.isEmpty())
        return SaveResult::EmptyName;
    return writeTransaction(db, [&](Transaction &tx) -> ShiftStore::SaveResult {
        holdAllShifts(db);
        // The shift's own id is excluded, so saving a shift under the name it already has is not a
        // duplicate.
        if (exists(db, u"SELECT 1 FROM DAT_TRN WHERE NOM_TRN = ? AND ID_TRN <> ?"_s,
                   {name, row.id}))
            return SaveResult::DuplicateName;
        const int stamp = Random::changeStamp(row.stamp);
        const QVariantList values = {name, ShiftTimeText::stored(row.start),
                                     ShiftTimeText::stored(row.end), row.remarks, stamp};
        int id = row.id;
        if (id == 0) {
            id = int(
                insertedId(run(db,
                               u"INSERT INTO DAT_TRN (NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM)"
                               " VALUES (?, ?, ?, ?, ?)"_s,
                               values)));
        } else if (runAffected(
                       db,
                       u"UPDATE DAT_TRN SET NOM_TRN = ?, INI_TRN = ?, FIN_TRN = ?, OBS_TRN = ?,"
                       " COD_EDM = ? WHERE ID_TRN = ? AND COALESCE(COD_EDM, 0) = ?"_s,
                       values + QVariantList{id, row.stamp}) != 1) {
            // Whether the id still exists tells the two apart: present means another save changed
            // its stamp, absent means the row was deleted.
            return exists(db, u"SELECT 1 FROM DAT_TRN WHERE ID_TRN = ?"_s, {id})
                       ? SaveResult::Changed
                       : SaveResult::Gone;
        }
        tx.commit();
        // row is updated only after the commit, so a failed save leaves the caller's id and stamp
        // as they were read.
        row.id = id;
        row.name = name;
        row.stamp = stamp;
        return SaveResult::Saved;
    });
}

bool ShiftStore::hasInvoices(const QSqlDatabase &db, int id)
{
    return exists(db, u"SELECT 1 FROM DAT_FAC WHERE COD_TRN = ?"_s, {id});
}

ShiftStore::RemoveResult ShiftStore::remove(const QSqlDatabase &db, int id)
{
    return writeTransaction(db, [&](Transaction &tx) -> ShiftStore::RemoveResult {
        queueOnShift(db, id);
        // The invoice check repeats inside the transaction because the caller's own check ran
        // before its confirmation question.
        if (hasInvoices(db, id))
            return RemoveResult::HasInvoices;
        // No deleted row means another station removed the shift first.
        if (runAffected(db, u"DELETE FROM DAT_TRN WHERE ID_TRN = ?"_s, {id}) != 1)
            return RemoveResult::Gone;
        tx.commit();
        return RemoveResult::Removed;
    });
}

} // namespace quendra
