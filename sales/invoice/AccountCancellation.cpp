#include "AccountCancellation.h"

#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/UserLog.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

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

bool AccountCancellation::record(const QSqlDatabase &db, invoicing::AccountHeader &account,
                                 int userId, const QDateTime &now, int newStamp)
{
    Transaction transaction(db);
    const QString time = hora_texto(now.time());
    const qint64 cancelId = insertedId(
        run(db,
            u"INSERT INTO FAC_CLD (COD_USR, FCH_FAC, HRA_FAC, COD_TFC, COD_MSS, COD_CTA, COD_DVY, "
            "COD_CLT, COD_CCMP, COD_SCLT, TOT_FAC) VALUES (?, ?, ?, 1, ?, ?, 0, ?, ?, ?, ?)"_s,
            {userId, now.date(), time, account.table, account.account, account.party.customer,
             account.party.company, account.party.subCustomer, account.totals.total.toVariant()}));
    run(db,
        u"INSERT INTO FAC_DTA2 (COD_FAC, COD_TIP, FCH_FAC, HRA_FAC, CTD_FAC, COD_PDT, PDT_FAC, "
        "PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, COD_USR1, COD_USR2, COD_EDM) "
        "SELECT ?, 3, ?, ?, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, "
        "EDP_FAC, EDI_FAC, COD_USR1, ?, COD_EDM FROM FAC_DTA12 WHERE COD_FAC = ?"_s,
        {cancelId, now.date(), time, userId, account.workingId});
    run(db, u"UPDATE FAC_DTA2 SET COD_FAC = ?, COD_TIP = 2 WHERE COD_FAC = ? AND COD_TIP = 1"_s,
        {cancelId, account.workingId});
    registrar_bitacora(db, userId,
                       u"Cancelacion de Factura, con un valor de: "_s +
                           QString::number(account.totals.total.toDouble(), 'f', 2));
    freeAccount(db, account);
    account.comment.clear();
    if (!account.save(db, u"FC"_s, newStamp, userId))
        return false;
    transaction.commit();
    return true;
}

bool AccountCancellation::release(const QSqlDatabase &db, invoicing::AccountHeader &account,
                                  int userId, int newStamp)
{
    Transaction transaction(db);
    freeAccount(db, account);
    if (!account.save(db, u"FC"_s, newStamp, userId))
        return false;
    transaction.commit();
    return true;
}

} // namespace quendra
