/*
 * Reads and writes cash adjustments (DAT_ACE), shift adjustments (DAT_ACT) and the product lines
 * of shift adjustments (ACT_DTA). A shift adjustment being prepared keeps its lines under a
 * negative working id. Line queries match both the stored id and that working id, and save moves
 * the lines to the real id inside the same transaction that writes the adjustment. No two
 * adjustments of one kind may share a date and shift: save checks this before writing and also
 * maps a duplicate-key error to SaveResult::Duplicate. save always writes a user log entry; remove
 * writes one only when given text.
 */
#include "AdjustmentStore.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/UserLog.h"
#include "inventory/stock/ProductNames.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Table, key column and date column of one kind, used to build the SQL in duplicateOf and remove.
struct Table
{
    QString name;
    QString key;
    QString date;
};

Table tableOf(AdjustmentStore::Kind kind)
{
    if (kind == AdjustmentStore::Kind::Cash)
        return {u"DAT_ACE"_s, u"ID_ACE"_s, u"FCH_ACE"_s};
    return {u"DAT_ACT"_s, u"ID_ACT"_s, u"FCH_ACT"_s};
}

// Id 0 inserts and stores the new key back in row.id. Any other id updates that row. Updates leave
// COD_USR1 alone, so the creator is kept. Only cash rows carry an amount and reasons.
void write(const QSqlDatabase &db, AdjustmentStore::Kind kind, AdjustmentRow &row)
{
    const bool cash = kind == AdjustmentStore::Kind::Cash;
    if (row.id == 0) {
        QSqlQuery q =
            cash ? run(db,
                       u"INSERT INTO DAT_ACE (FCH_ACE, COD_TRN, MNT_ACE, OBS_ACE, COD_USR1,"
                       " COD_USR2) VALUES (?, ?, ?, ?, ?, ?)"_s,
                       {row.date, row.shift, row.amount.toVariant(), row.reasons, row.createdBy,
                        row.changedBy})
                 : run(db,
                       u"INSERT INTO DAT_ACT (FCH_ACT, COD_TRN, COD_USR1, COD_USR2)"
                       " VALUES (?, ?, ?, ?)"_s,
                       {row.date, row.shift, row.createdBy, row.changedBy});
        row.id = int(insertedId(q));
        return;
    }
    if (cash) {
        run(db,
            u"UPDATE DAT_ACE SET FCH_ACE = ?, COD_TRN = ?, MNT_ACE = ?, OBS_ACE = ?,"
            " COD_USR2 = ? WHERE ID_ACE = ?"_s,
            {row.date, row.shift, row.amount.toVariant(), row.reasons, row.changedBy, row.id});
    } else {
        run(db, u"UPDATE DAT_ACT SET FCH_ACT = ?, COD_TRN = ?, COD_USR2 = ? WHERE ID_ACT = ?"_s,
            {row.date, row.shift, row.changedBy, row.id});
    }
}

} // namespace

// MIN returns the lowest other id with the same date and shift, or NULL, which becomes 0, when
// there is none. Example: saving id 7 on a date and shift held by id 3 returns 3.
int AdjustmentStore::duplicateOf(const QSqlDatabase &db, Kind kind, const QDate &date, int shift,
                                 int exceptId)
{
    const Table t = tableOf(kind);
    return scalar(db,
                  u"SELECT MIN("_s + t.key + u") FROM "_s + t.name + u" WHERE "_s + t.date +
                      u" = ? AND COD_TRN = ? AND "_s + t.key + u" <> ?"_s,
                  {date, shift, exceptId})
        .toInt();
}

std::optional<AdjustmentRow> AdjustmentStore::load(const QSqlDatabase &db, Kind kind, int id)
{
    const bool cash = kind == Kind::Cash;
    const auto r = firstRow(db,
                            cash ? u"SELECT ID_ACE, FCH_ACE, COD_TRN, COD_USR1, COD_USR2, MNT_ACE,"
                                   " OBS_ACE FROM DAT_ACE WHERE ID_ACE = ?"_s
                                 : u"SELECT ID_ACT, FCH_ACT, COD_TRN, COD_USR1, COD_USR2"
                                   " FROM DAT_ACT WHERE ID_ACT = ?"_s,
                            {id});
    if (!r)
        return std::nullopt;
    AdjustmentRow row;
    row.id = r->value(0).toInt();
    const QVariant date = r->value(1);
    // A date that arrives as text is parsed from its first ten characters as yyyy-MM-dd, so a
    // trailing time part is ignored.
    row.date = date.typeId() == QMetaType::QDate
                   ? date.toDate()
                   : QDate::fromString(date.toString().left(10), Qt::ISODate);
    row.shift = r->value(2).toInt();
    row.createdBy = r->value(3).toInt();
    row.changedBy = r->value(4).toInt();
    if (cash) {
        row.amount = Money::fromVariant(r->value(5));
        row.reasons = r->value(6).toString();
    }
    return row;
}

// Id 0 makes the first save an insert. The date starts at today.
AdjustmentRow AdjustmentStore::startNew(int userId)
{
    AdjustmentRow row;
    row.date = Clock::today();
    row.createdBy = userId;
    return row;
}

std::optional<AdjustmentRow> AdjustmentStore::loadForChange(const QSqlDatabase &db, Kind kind,
                                                            int id, int userId)
{
    auto row = load(db, kind, id);
    if (row)
        row->changedBy = userId;
    return row;
}

// previousId is restored on any failure, so a failed insert leaves id 0 and the next save inserts
// again.
AdjustmentStore::SaveResult AdjustmentStore::save(const QSqlDatabase &db, Kind kind,
                                                  AdjustmentRow &row, int workingId, int logUser,
                                                  const std::function<QString(int)> &logText)
{
    const int previousId = row.id;
    try {
        Transaction tx(db);
        if (duplicateOf(db, kind, row.date, row.shift, row.id) != 0)
            return SaveResult::Duplicate;
        write(db, kind, row);
        // Only a negative working id means lines were prepared before the adjustment had a key.
        if (kind == Kind::Shift && workingId < 0) {
            run(db, u"UPDATE ACT_DTA SET COD_ACT = ? WHERE COD_ACT = ?"_s, {row.id, workingId});
        }
        // logText receives the final id, so a new adjustment is logged with its new key.
        registrar_bitacora(db, logUser, logText(row.id));
        tx.commit();
    } catch (const DbError &e) {
        row.id = previousId;
        // Another station saved the same date and shift between our check and our write.
        if (e.cause() == DbError::Cause::Duplicate)
            return SaveResult::Duplicate;
        throw;
    }
    return SaveResult::Saved;
}

// Lines are deleted before their shift adjustment, all in one transaction.
void AdjustmentStore::remove(const QSqlDatabase &db, Kind kind, int id, int logUser,
                             const QString &logText)
{
    const Table t = tableOf(kind);
    Transaction tx(db);
    if (kind == Kind::Shift)
        run(db, u"DELETE FROM ACT_DTA WHERE COD_ACT = ?"_s, {id});
    if (!logText.isEmpty())
        registrar_bitacora(db, logUser, logText);
    run(db, u"DELETE FROM "_s + t.name + u" WHERE "_s + t.key + u" = ?"_s, {id});
    tx.commit();
}

QString AdjustmentStore::shiftName(const QSqlDatabase &db, int shift)
{
    return scalar(db, u"SELECT NOM_TRN FROM DAT_TRN WHERE ID_TRN = ?"_s, {shift}).toString();
}

// Rows come in ID_DTA order. The LEFT JOIN keeps lines whose product has no DAT_PDT row, with an
// empty code.
QList<AdjustmentLine> AdjustmentStore::lines(const QSqlDatabase &db, int adjustmentId,
                                             int workingId)
{
    QSqlQuery q = run(
        db,
        u"SELECT ACT_DTA.ID_DTA, ACT_DTA.COD_ACT, ACT_DTA.COD_PDT, DAT_PDT.IDN_PDT, "_s +
            productDisplayNameSql() +
            u", ACT_DTA.CTD_ACT, ACT_DTA.OBS_ACT, ACT_DTA.COD_USR1, ACT_DTA.COD_USR2"
            " FROM ACT_DTA LEFT JOIN DAT_PDT ON DAT_PDT.ID_PDT = ACT_DTA.COD_PDT"_s +
            presentationJoinSql() + u" WHERE ACT_DTA.COD_ACT IN (?, ?) ORDER BY ACT_DTA.ID_DTA"_s,
        {adjustmentId, workingId});
    QList<AdjustmentLine> out;
    while (q.next()) {
        AdjustmentLine l;
        l.lineId = q.value(0).toInt();
        l.adjustment = q.value(1).toInt();
        l.product = q.value(2).toInt();
        l.productCode = q.value(3).toString();
        l.productName = q.value(4).toString();
        l.quantity = q.value(5).toInt();
        l.reasons = q.value(6).toString();
        l.createdBy = q.value(7).toInt();
        l.changedBy = q.value(8).toInt();
        out << l;
    }
    return out;
}

// Returns 0 when no product has this code, and the lowest ID_PDT when several do.
int AdjustmentStore::productByCode(const QSqlDatabase &db, const QString &code)
{
    return scalar(db, u"SELECT MIN(ID_PDT) FROM DAT_PDT WHERE IDN_PDT = ?"_s, {code}).toInt();
}

// Checks the stored lines and the working lines together, matching the set that lines() returns.
bool AdjustmentStore::hasProduct(const QSqlDatabase &db, int adjustmentId, int workingId,
                                 int product)
{
    return exists(db, u"SELECT 1 FROM ACT_DTA WHERE COD_ACT IN (?, ?) AND COD_PDT = ?"_s,
                  {adjustmentId, workingId, product});
}

// COD_USR2 starts at 0 because a new line has not been changed yet.
void AdjustmentStore::addLine(const QSqlDatabase &db, const AdjustmentLine &line)
{
    run(db,
        u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT, OBS_ACT, COD_USR1, COD_USR2)"
        " VALUES (?, ?, ?, ?, ?, 0)"_s,
        {line.adjustment, line.product, line.quantity, line.reasons, line.createdBy});
}

void AdjustmentStore::updateLine(const QSqlDatabase &db, const AdjustmentLine &line)
{
    run(db,
        u"UPDATE ACT_DTA SET COD_PDT = ?, CTD_ACT = ?, OBS_ACT = ?, COD_USR2 = ?"
        " WHERE ID_DTA = ?"_s,
        {line.product, line.quantity, line.reasons, line.changedBy, line.lineId});
}

void AdjustmentStore::removeLine(const QSqlDatabase &db, int lineId)
{
    run(db, u"DELETE FROM ACT_DTA WHERE ID_DTA = ?"_s, {lineId});
}

// Only negative ids are deleted, so stored lines are never removed here.
void AdjustmentStore::dropWorkingLines(const QSqlDatabase &db, int workingId)
{
    if (workingId < 0)
        run(db, u"DELETE FROM ACT_DTA WHERE COD_ACT = ?"_s, {workingId});
}

} // namespace quendra
