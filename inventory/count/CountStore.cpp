/*
 * Reads and writes shift counts (DAT_ICT) and their lines (ICT_DTA) with plain SQL. Lines added in
 * a count window are stored with the window's working id in COD_ICT, so the line queries match
 * either that id or the count's own id. save works in one write transaction: it checks the shift,
 * inserts or updates the count, moves the working lines onto the count's id and releases the
 * working id. discardWorkingLines and remove also delete inside a transaction. saveLine and save
 * give the row they write a new change stamp in COD_EDM.
 */
#include "count/CountStore.h"

#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/ShiftLock.h"
#include "frame/UserLog.h"
#include "frame/WorkingRows.h"
#include "frame/WriteTransaction.h"
#include "stock/ProductNames.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The LEFT JOINs keep lines whose product or presentation is missing. The column order here must
// match the indexes lineFrom reads.
const QString lineSelect =
    u"SELECT ICT_DTA.ID_DTA, ICT_DTA.COD_ICT, ICT_DTA.COD_PDT, "_s + productDisplayNameSql() +
    u" AS PRO_ICT, ICT_DTA.EXT_PDT, ICT_DTA.RCP_ICT, ICT_DTA.ENT_ICT, ICT_DTA.SEP_ICT,"
    " ICT_DTA.CDR_ICT, ICT_DTA.COD_USR1, ICT_DTA.COD_USR2, ICT_DTA.COD_EDM"
    " FROM ICT_DTA LEFT JOIN DAT_PDT ON DAT_PDT.ID_PDT = ICT_DTA.COD_PDT"_s +
    presentationJoinSql();

CountLineRow lineFrom(const QSqlQuery &q)
{
    CountLineRow r;
    r.ID_DTA = q.value(0).toInt();
    r.COD_ICT = q.value(1).toInt();
    r.COD_PDT = q.value(2).toInt();
    r.PRO_ICT = q.value(3).toString();
    r.EXT_PDT = q.value(4).toInt();
    r.RCP_ICT = q.value(5).toInt();
    r.ENT_ICT = q.value(6).toInt();
    r.SEP_ICT = q.value(7).toInt();
    r.CDR_ICT = q.value(8).toInt();
    r.COD_USR1 = q.value(9).toInt();
    r.COD_USR2 = q.value(10).toInt();
    r.COD_EDM = q.value(11).toInt();
    return r;
}

// A count not saved yet has only its working lines.
int ownKey(int countId, int workingId)
{
    // Example: an unsaved count (0) with working id 37 gives 37, and stored count 12 gives 12.
    return countId != 0 ? countId : workingId;
}

} // namespace

QDate CountStore::workingDate(const QSqlDatabase &db)
{
    return scalar(db, u"SELECT FCH_TRN FROM DAT_PMT ORDER BY ID_PMT"_s).toDate();
}

QList<ShiftRow> CountStore::shifts(const QSqlDatabase &db)
{
    QSqlQuery q = run(db, u"SELECT ID_TRN, NOM_TRN FROM DAT_TRN ORDER BY ID_TRN"_s);
    QList<ShiftRow> out;
    while (q.next())
        out << ShiftRow{q.value(0).toInt(), q.value(1).toString()};
    return out;
}

QString CountStore::shiftName(const QSqlDatabase &db, int shiftId)
{
    return scalar(db, u"SELECT NOM_TRN FROM DAT_TRN WHERE ID_TRN = ?"_s, {shiftId}).toString();
}

QList<QPair<int, QString>> CountStore::listedProducts(const QSqlDatabase &db)
{
    // Only products with APL_PDT = 1, sorted by display name, returned as id and label.
    QSqlQuery q = run(db, u"SELECT DAT_PDT.ID_PDT, "_s + productDisplayNameSql() +
                              u" AS NOM_PDT FROM DAT_PDT"_s + presentationJoinSql() +
                              u" WHERE DAT_PDT.APL_PDT = 1 ORDER BY NOM_PDT"_s);
    QList<QPair<int, QString>> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

std::optional<CountRow> CountStore::count(const QSqlDatabase &db, int id)
{
    QSqlQuery q = run(db,
                      u"SELECT ID_ICT, FCH_ICT, COD_TRN, EST_ICT, COD_USR1, COD_USR2, COD_EDM"
                      " FROM DAT_ICT WHERE ID_ICT = ?"_s,
                      {id});
    if (!q.next())
        return std::nullopt;
    CountRow r;
    r.ID_ICT = q.value(0).toInt();
    r.FCH_ICT = q.value(1).toDate();
    r.COD_TRN = q.value(2).toInt();
    r.EST_ICT = q.value(3).toString();
    r.COD_USR1 = q.value(4).toInt();
    r.COD_USR2 = q.value(5).toInt();
    r.COD_EDM = q.value(6).toInt();
    return r;
}

QList<CountLineRow> CountStore::lines(const QSqlDatabase &db, int countId, int workingId)
{
    // For an unsaved count both parameters are the working id. For a stored count, the lines
    // appended under the working id are added to the count's own lines. Both are ordered by
    // ID_DTA.
    QSqlQuery q = run(db,
                      lineSelect + u" WHERE ICT_DTA.COD_ICT = ? OR ICT_DTA.COD_ICT = ?"
                                   " ORDER BY ICT_DTA.ID_DTA"_s,
                      {workingId, ownKey(countId, workingId)});
    QList<CountLineRow> out;
    while (q.next())
        out << lineFrom(q);
    return out;
}

bool CountStore::otherCountExists(const QSqlDatabase &db, const QDate &date, int shiftId,
                                  int exceptId)
{
    // Matches the exact date and shift, and leaves out the count itself by its id.
    return exists(db,
                  u"SELECT ID_ICT FROM DAT_ICT WHERE FCH_ICT = ? AND COD_TRN = ?"
                  " AND ID_ICT <> ?"_s,
                  {date, shiftId, exceptId});
}

bool CountStore::shiftExists(const QSqlDatabase &db, int shiftId)
{
    return exists(db, u"SELECT ID_TRN FROM DAT_TRN WHERE ID_TRN = ?"_s, {shiftId});
}

bool CountStore::productCounted(const QSqlDatabase &db, int countId, int workingId, int productId)
{
    // The match includes the line being edited, so checking a line's own product gives true, and
    // CountLineEditor exempts that case.
    return exists(db,
                  u"SELECT COD_PDT FROM ICT_DTA WHERE (COD_ICT = ? OR COD_ICT = ?)"
                  " AND COD_PDT = ?"_s,
                  {ownKey(countId, workingId), workingId, productId});
}

void CountStore::saveLine(const QSqlDatabase &db, CountLineRow &line)
{
    // The stamp is set in the caller's row before writing. The same ten values feed both
    // statements, and the UPDATE appends ID_DTA for its WHERE.
    line.COD_EDM = Random::changeStamp(line.COD_EDM);
    const QVariantList values{line.COD_ICT,  line.COD_PDT, line.EXT_PDT, line.RCP_ICT,
                              line.ENT_ICT,  line.SEP_ICT, line.CDR_ICT, line.COD_USR1,
                              line.COD_USR2, line.COD_EDM};
    if (line.ID_DTA == 0) {
        // ID_DTA 0 means not stored yet. The new key is written back, so saving the same row again
        // updates it.
        line.ID_DTA = int(insertedId(run(db,
                                         u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT,"
                                         " RCP_ICT, ENT_ICT, SEP_ICT, CDR_ICT, COD_USR1,"
                                         " COD_USR2, COD_EDM)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                         values)));
        return;
    }
    run(db,
        u"UPDATE ICT_DTA SET COD_ICT = ?, COD_PDT = ?, EXT_PDT = ?, RCP_ICT = ?, ENT_ICT = ?,"
        " SEP_ICT = ?, CDR_ICT = ?, COD_USR1 = ?, COD_USR2 = ?, COD_EDM = ? WHERE ID_DTA = ?"_s,
        QVariantList(values) << line.ID_DTA);
}

void CountStore::removeLine(const QSqlDatabase &db, int lineId)
{
    run(db, u"DELETE FROM ICT_DTA WHERE ID_DTA = ?"_s, {lineId});
}

CountStore::SaveResult CountStore::save(const QSqlDatabase &db, CountRow &count, int workingId,
                                        int userId)
{
    const bool isNew = count.ID_ICT == 0;
    return writeTransaction(db, [&](Transaction &tx) -> CountStore::SaveResult {
        // Called first, ahead of both checks and every write in the transaction.
        queueOnShift(db, count.COD_TRN);
        if (!shiftExists(db, count.COD_TRN))
            return SaveResult::NoSuchShift;
        if (otherCountExists(db, count.FCH_ICT, count.COD_TRN, count.ID_ICT))
            return SaveResult::ShiftTaken;
        const int stamp = Random::changeStamp(count.COD_EDM);
        int id = count.ID_ICT;
        if (isNew) {
            id = int(insertedId(run(db,
                                    u"INSERT INTO DAT_ICT (FCH_ICT, COD_TRN, EST_ICT,"
                                    " COD_USR1, COD_USR2, COD_EDM)"
                                    " VALUES (?, ?, ?, ?, ?, ?)"_s,
                                    {count.FCH_ICT, count.COD_TRN, count.EST_ICT, count.COD_USR1,
                                     count.COD_USR2, stamp})));
        } else {
            // An update keeps FCH_ICT and COD_USR1 as first saved. Only the shift, state, last
            // user and stamp change.
            run(db,
                u"UPDATE DAT_ICT SET COD_TRN = ?, EST_ICT = ?, COD_USR2 = ?, COD_EDM = ?"
                " WHERE ID_ICT = ?"_s,
                {count.COD_TRN, count.EST_ICT, count.COD_USR2, stamp, id});
        }
        // Moves the working lines onto the count id. For a stored count, its older lines already
        // carry that id.
        run(db, u"UPDATE ICT_DTA SET COD_ICT = ? WHERE COD_ICT = ?"_s, {id, workingId});
        WorkingRows::release(db, WorkingRows::CountLines, workingId);
        registrar_bitacora(db, userId,
                           (isNew ? u"Creacion del Cuadre de Turno de Codigo: "_s
                                  : u"Modificacion del Cuadre de Turno de Codigo: "_s) +
                               QString::number(id));
        tx.commit();
        // The new id and stamp reach the caller only after the commit.
        count.ID_ICT = id;
        count.COD_EDM = stamp;
        return SaveResult::Saved;
    });
}

void CountStore::discardWorkingLines(const QSqlDatabase &db, int workingId)
{
    writeTransaction(db, [&](Transaction &tx) {
        // Lines that save has already moved onto a count's id are not touched.
        run(db, u"DELETE FROM ICT_DTA WHERE COD_ICT = ?"_s, {workingId});
        WorkingRows::release(db, WorkingRows::CountLines, workingId);
        tx.commit();
    });
}

void CountStore::remove(const QSqlDatabase &db, int countId, int userId)
{
    writeTransaction(db, [&](Transaction &tx) {
        // Deletes by the count id only, so lines still under a working id stay. Lines go before
        // the count row, all in one commit.
        run(db, u"DELETE FROM ICT_DTA WHERE COD_ICT = ?"_s, {countId});
        registrar_bitacora(db, userId,
                           u"Eliminacion de Cuadre de Turno: "_s + QString::number(countId));
        run(db, u"DELETE FROM DAT_ICT WHERE ID_ICT = ?"_s, {countId});
        tx.commit();
    });
}

} // namespace quendra
