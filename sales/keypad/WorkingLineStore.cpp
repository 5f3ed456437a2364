/*
 * Reads, inserts and updates single FAC_DTA12 rows for the keypad's working lines. read maps the
 * row's columns into a WorkingLine by position. insert and update write the same fields back,
 * storing an empty comment as one blank and the flags as 0 or 1. update is guarded by COD_EDM, so
 * a line must come from read (or carry the stamp it was stored with) before it can be saved. Each
 * write stores a fresh stamp from Random::changeStamp.
 */
#include "WorkingLineStore.h"

#include "frame/Db.h"
#include "frame/Random.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// An empty comment is stored as one blank.
QString storedComment(const QString &comment)
{
    // read trims the comment, so the blank comes back as an empty comment.
    return comment.isEmpty() ? u" "_s : comment;
}

} // namespace

std::optional<WorkingLine> WorkingLineStore::read(const QSqlDatabase &db, qint64 lineId)
{
    const auto row = firstRow(db,
                              u"SELECT ID_DTA, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, "
                              "CMT_PDT, COD_CMT, EDP_FAC, MPE_FAC, COD_ZDC, COD_EDM "
                              "FROM FAC_DTA12 WHERE ID_DTA = ?"_s,
                              {lineId});
    // A missing ID_DTA gives nullopt rather than a default line.
    if (!row)
        return std::nullopt;
    // The value indexes follow the SELECT's column order. Adding a column in the middle shifts
    // every index after it.
    return WorkingLine{.id = row->value(0).toLongLong(),
                       .product = row->value(1).toInt(),
                       .name = row->value(2).toString(),
                       .quantity = row->value(3).toInt(),
                       .price = Money::fromVariant(row->value(4)),
                       .value = Money::fromVariant(row->value(5)),
                       .comment = row->value(6).toString().trimmed(),
                       .standardComment = row->value(7).toInt(),
                       .portion = row->value(8).toInt() != 0,
                       .starter = row->value(9).toInt() != 0,
                       .kitchenZone = row->value(10).toInt(),
                       .changeStamp = row->value(11).toInt()};
}

qint64 WorkingLineStore::insert(const QSqlDatabase &db, const invoicing::OrderLines::Owner &owner,
                                const WorkingLine &line, int userId)
{
    // EDI_FAC and COD_USR2 are written as literal 0. The thirteen binds fill the remaining
    // placeholders in column order, the working id going to COD_FAC and the user to COD_USR1.
    QSqlQuery q = run(db,
                      u"INSERT INTO FAC_DTA12 (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, "
                      "VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, "
                      "COD_EDM, COD_ZDC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, ?, ?)"_s,
                      {owner.workingId, line.quantity, line.product, line.name,
                       line.price.toVariant(), line.value.toVariant(), storedComment(line.comment),
                       line.standardComment, line.portion ? 1 : 0, line.starter ? 1 : 0, userId,
                       Random::changeStamp(0), line.kitchenZone});
    // Returns the key the database gave the new row.
    return insertedId(q);
}

bool WorkingLineStore::update(const QSqlDatabase &db, const WorkingLine &line, int userId)
{
    // COD_EDM = line.changeStamp lets the write land only if nobody saved the row since it was
    // read. Exactly one affected row counts as success. The stamp is replaced in the table but not
    // in `line`, so a second update with the same line finds nothing until it is read again.
    return runAffected(db,
                       u"UPDATE FAC_DTA12 SET CTD_FAC = ?, COD_PDT = ?, PDT_FAC = ?, PRE_FAC = ?, "
                       "VAL_FAC = ?, CMT_PDT = ?, COD_CMT = ?, EDP_FAC = ?, EDI_FAC = 0, "
                       "MPE_FAC = ?, COD_USR2 = ?, COD_EDM = ?, COD_ZDC = ? "
                       "WHERE ID_DTA = ? AND COD_EDM = ?"_s,
                       {line.quantity, line.product, line.name, line.price.toVariant(),
                        line.value.toVariant(), storedComment(line.comment), line.standardComment,
                        line.portion ? 1 : 0, line.starter ? 1 : 0, userId,
                        Random::changeStamp(line.changeStamp), line.kitchenZone, line.id,
                        line.changeStamp}) == 1;
}

} // namespace quendra
