/*
 * Keeps the sub-customer rows in CLT_DTA, where COD_CLT holds either a stored customer's id or a
 * negative working id claimed through WorkingRows for one edit. An edit claims the id, may store a
 * default sub-customer (CPD_CLT = 1) under it, and ends either in settleSubCustomers, which
 * re-keys the rows to the saved customer and releases the claim, or in dropWorking, which deletes
 * them. The lookups return the name of a clashing telephone or extension owner, and the grid query
 * covers both the customer and its working id.
 */
#include "CustomerStore.h"

#include "frame/Db.h"
#include "frame/WorkingRows.h"
#include "site/FieldChecks.h"
#include "site/References.h"
#include "site/RowRefusal.h"

using namespace Qt::StringLiterals;

namespace quendra {

int CustomerStore::claimWorkingId(const QSqlDatabase &db, qint64 sessionId)
{
    // The claim is tied to the session id, so rows under it belong to this program's edit only.
    return WorkingRows::claimNew(db, sessionId, WorkingRows::SubCustomers);
}

void CustomerStore::addDefaultSubCustomer(const QSqlDatabase &db, int workingId, int stamp)
{
    // CPD_CLT = 1 marks this row as the default and EXT_CLT starts as '0000'; name and email stay
    // empty until settleSubCustomers copies the customer's data into it.
    run(db,
        u"INSERT INTO CLT_DTA (COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT, IMP_CLT, "
        "CPD_CLT, COD_EDM) VALUES (?, '', '  /  ', 0, '0000', '', 1, 1, ?)"_s,
        {workingId, stamp});
}

void CustomerStore::settleSubCustomers(const QSqlDatabase &db, int customer, int workingId,
                                       const CustomerCopy &copy, int stamp)
{
    // Re-keying comes first, so that a default stored under the working id is found by the update
    // below; in the other order it would be missed and a second default inserted.
    run(db, u"UPDATE CLT_DTA SET COD_CLT = ? WHERE COD_CLT = ?"_s, {customer, workingId});
    // Both statements take these values in this order with the customer appended last, which is
    // why the insert lists COD_CLT after COD_EDM.
    const QVariantList values = {copy.name,  copy.birthday, copy.priority,
                                 copy.email, copy.paysTax,  stamp};
    if (runAffected(
            db,
            u"UPDATE CLT_DTA SET NOM_CLT = ?, FNAC_CLT = ?, COD_PCT = ?, EML_CLT = ?, "
            "EXT_CLT = '0000', IMP_CLT = ?, COD_EDM = ? WHERE COD_CLT = ? AND CPD_CLT = 1"_s,
            values + QVariantList{customer}) == 0) {
        // A customer stored without one (older data): it gets its default now.
        run(db,
            u"INSERT INTO CLT_DTA (NOM_CLT, FNAC_CLT, COD_PCT, EML_CLT, IMP_CLT, COD_EDM, COD_CLT, "
            "EXT_CLT, CPD_CLT) VALUES (?, ?, ?, ?, ?, ?, ?, '0000', 1)"_s,
            values + QVariantList{customer});
    }
    // Released only after the rows have moved, so the claim never goes while rows still carry the
    // working id.
    WorkingRows::release(db, WorkingRows::SubCustomers, workingId);
}

void CustomerStore::dropWorking(const QSqlDatabase &db, int workingId)
{
    // Delete and release share one transaction, so the rows and the claim go together or neither
    // does.
    Transaction transaction(db);
    // Only a working id (negative) is ever dropped: a stored customer's rows stay.
    if (workingId < 0)
        run(db, u"DELETE FROM CLT_DTA WHERE COD_CLT = ?"_s, {workingId});
    WorkingRows::release(db, WorkingRows::SubCustomers, workingId);
    transaction.commit();
}

std::optional<QString> CustomerStore::phoneOwner(const QSqlDatabase &db, const QString &phone,
                                                 int except)
{
    if (FieldChecks::isBlank(phone))
        return std::nullopt;
    // `except` keeps the edited customer from matching its own telephone; with several matches,
    // the lowest ID_CLT is named.
    const auto row = firstRow(
        db, u"SELECT NOM_CLT FROM DAT_CLT WHERE TL1_CLT = ? AND ID_CLT <> ? ORDER BY ID_CLT"_s,
        {phone, except});
    return row ? std::optional<QString>(row->value(0).toString()) : std::nullopt;
}

std::optional<QString> CustomerStore::extensionOwner(const QSqlDatabase &db,
                                                     const QString &extension, int customer,
                                                     int workingId, int exceptSub)
{
    if (FieldChecks::isBlank(extension))
        return std::nullopt;
    // Looks under both the stored id and the working id, so a new extension clashes with saved and
    // not yet saved rows alike; `exceptSub` skips the row being edited.
    const auto row = firstRow(db,
                              u"SELECT NOM_CLT FROM CLT_DTA WHERE COD_CLT IN (?, ?) AND "
                              "EXT_CLT = ? AND ID_SCLT <> ? ORDER BY ID_SCLT"_s,
                              {customer, workingId, extension, exceptSub});
    return row ? std::optional<QString>(row->value(0).toString()) : std::nullopt;
}

void CustomerStore::removeSubCustomer(const QSqlDatabase &db, int subCustomer)
{
    Transaction transaction(db);
    // The reference check runs inside the transaction, before the delete.
    const QString refusal = References::refusal(
        u"Este Sub-Cliente no se puede remover, porque\r\ntiene Referencias relacionadas"_s,
        References::usersOf(db, References::ofSubCustomer(), subCustomer));
    if (!refusal.isEmpty())
        throw RowRefusal(refusal);
    // CPD_CLT = 0 keeps the default row: given a default's id, this deletes nothing.
    run(db, u"DELETE FROM CLT_DTA WHERE ID_SCLT = ? AND CPD_CLT = 0"_s, {subCustomer});
    transaction.commit();
}

QString CustomerStore::subCustomersSql()
{
    // Takes two parameters, the customer and the working id; CPD_CLT DESC puts the default first,
    // and the LEFT JOIN keeps rows whose priority is not in CLT_PCT, with DSC_PCT null.
    return u"SELECT CLT_DTA.ID_SCLT, CLT_DTA.NOM_CLT, CLT_DTA.FNAC_CLT, CLT_DTA.COD_PCT, "
           "CLT_PCT.DSC_PCT, CLT_DTA.EXT_CLT, CLT_DTA.EML_CLT, CLT_DTA.IMP_CLT, CLT_DTA.CPD_CLT "
           "FROM CLT_DTA LEFT JOIN CLT_PCT ON CLT_PCT.ID_PCT = CLT_DTA.COD_PCT "
           "WHERE CLT_DTA.COD_CLT IN (?, ?) ORDER BY CLT_DTA.CPD_CLT DESC, CLT_DTA.ID_SCLT"_s;
}

} // namespace quendra
