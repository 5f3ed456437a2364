/*
 * Writes the audit record of a cancelled account or order and frees the table account it came
 * from. writeRecord opens no transaction: it inserts the FAC_CLD header, copies the working lines
 * of FAC_DTA12 into FAC_DTA2 as type 3 under the new id, re-keys the type 1 FAC_DTA2 rows of the
 * working id to type 2 under that id, and logs the user. record and release each open a
 * Transaction, delete the working lines through freeAccount, and reach commit only when
 * account.save with state "FC" and the new stamp returns true.
 */
#include "AccountCancellation.h"

#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/UserLog.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Deletes the working lines keyed by workingId. Only a company of -1 (still to be chosen) is reset
// to 0, with its comment cleared and BLOCK_FAC of the DAT_FAC2 row (rowId) set to 0; any other
// company leaves that row as it is.
void freeAccount(const QSqlDatabase &db, invoicing::AccountHeader &account)
{
    run(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {account.workingId});
    if (account.party.company == -1) {
        account.party.company = 0;
        account.comment.clear();
        run(db, u"UPDATE DAT_FAC2 SET BLOCK_FAC = 0 WHERE ID_FAC2 = ?"_s, {account.rowId});
    }
}

} // namespace

void AccountCancellation::writeRecord(const QSqlDatabase &db, const Cancelled &c)
{
    // Computed once so the header and every copied line carry the same HRA_FAC text.
    const QString time = hora_texto(c.now.time());
    // The new FAC_CLD id keys both the copied lines and the re-keyed rows below.
    const qint64 cancelId = insertedId(
        run(db,
            u"INSERT INTO FAC_CLD (COD_USR, FCH_FAC, HRA_FAC, COD_TFC, COD_MSS, COD_CTA, COD_DVY, "
            "COD_CLT, COD_CCMP, COD_SCLT, TOT_FAC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {c.userId, c.now.date(), time, c.kind, c.table, c.account, c.deliveryPerson,
             c.party.customer, c.party.company, c.party.subCustomer, c.total.toVariant()}));
    // Table accounts copy EDP_FAC and EDI_FAC from each working line; with withLineFlags false
    // both columns get 0.
    const QString flags = c.withLineFlags ? u"EDP_FAC, EDI_FAC"_s : u"0, 0"_s;
    // Reads FAC_DTA12, so it must run before freeAccount or dropWorkingLines deletes those rows.
    // COD_USR1 comes from the line, COD_USR2 is the cancelling user.
    run(db,
        u"INSERT INTO FAC_DTA2 (COD_FAC, COD_TIP, FCH_FAC, HRA_FAC, CTD_FAC, COD_PDT, PDT_FAC, "
        "PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, COD_USR1, COD_USR2, COD_EDM) "
        "SELECT ?, 3, ?, ?, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, "_s +
            flags + u", COD_USR1, ?, COD_EDM FROM FAC_DTA12 WHERE COD_FAC = ?"_s,
        {cancelId, c.now.date(), time, c.userId, c.workingId});
    // Only type 1 rows move; afterwards none remain under the working id with that type.
    run(db, u"UPDATE FAC_DTA2 SET COD_FAC = ?, COD_TIP = 2 WHERE COD_FAC = ? AND COD_TIP = 1"_s,
        {cancelId, c.workingId});
    // The total is logged with two decimals: 1234.5 becomes "1234.50".
    registrar_bitacora(db, c.userId,
                       u"Cancelacion de Factura, con un valor de: "_s +
                           QString::number(c.total.toDouble(), 'f', 2));
}

bool AccountCancellation::record(const QSqlDatabase &db, invoicing::AccountHeader &account,
                                 int userId, const QDateTime &now, int newStamp)
{
    Transaction transaction(db);
    writeRecord(db, {.userId = userId,
                     .now = now,
                     .kind = 1,
                     .table = account.table,
                     .account = account.account,
                     .party = account.party,
                     .total = account.totals.total,
                     .workingId = account.workingId});
    // After writeRecord, because that copy needs the working lines this deletes.
    freeAccount(db, account);
    // Cleared here for every company value, not only for -1 as in freeAccount.
    account.comment.clear();
    // A false save returns before commit, while the in-memory account keeps the cleared comment
    // and any company reset from -1.
    if (!account.save(db, u"FC"_s, newStamp))
        return false;
    transaction.commit();
    return true;
}

// Same steps as record without writeRecord: the working lines are deleted with no copy kept.
bool AccountCancellation::release(const QSqlDatabase &db, invoicing::AccountHeader &account,
                                  int newStamp)
{
    Transaction transaction(db);
    freeAccount(db, account);
    if (!account.save(db, u"FC"_s, newStamp))
        return false;
    transaction.commit();
    return true;
}

} // namespace quendra
