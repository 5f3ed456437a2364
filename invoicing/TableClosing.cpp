/*
 * Turns a table account (DAT_FAC2 with its FAC_DTA12 and FAC_DTA2 lines) into an invoice inside
 * one write transaction that is run again on conflicts and duplicate keys. The guards come first.
 * Then the account header is saved as "FC", its bill time is fixed, a receipt number is claimed,
 * the header and lines are copied into DAT_FAC and FAC_DTA, and the user log is written. For an
 * electronic number the document is issued before the commit. Any outcome but Closed, and any
 * exception, gives the caller back the AccountHeader as it came in.
 */
#include "TableClosing.h"

#include "InvoiceIdentity.h"
#include "ReceiptNumbers.h"
#include "SaleGuards.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Random.h"
#include "frame/UserLog.h"
#include "frame/WriteTransaction.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

namespace {

// The invoice takes every shared header column from the account.
const QString CopyAccount =
    u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, COD_MSS, COD_DVY, TDE_FAC, VDF_FAC, FCH_FAC, "
    "HRA_FAC, HRA2_FAC, COD_CLT, NOM_CLT, COD_CCMP, DCL_CLT, COD_SCLT, DIR_FAC, NCTP_CLT, "
    "COD_NCCL, VDP_FAC, STOT_FAC, DES_FAC, IMP_FAC, IMP2_FAC, PMT1_FAC, PMT12_FAC, PMT2_FAC, "
    "PMT22_FAC, COD_MND, TUS_FAC, TEU_FAC, TOT_FAC, PEF_FAC, PTR_FAC, NTR_FAC, FTR_FAC, "
    "TDV_FAC, EST_FAC, COD_TRN, COD_CJA, COD_USR1, COD_USR2, COD_EDM, COD_CAMARERO) "
    "SELECT NULL, 1, COD_MSS, 0, ?, 0, FCH_FAC, HRA_FAC, ?, COD_CLT, NOM_CLT, COD_CCMP, DCL_CLT, "
    "COD_SCLT, DIR_FAC, NCTP_CLT, ?, VDP_FAC, STOT_FAC, DES_FAC, IMP_FAC, IMP2_FAC, PMT1_FAC, "
    "PMT12_FAC, PMT2_FAC, PMT22_FAC, COD_MND, TUS_FAC, TEU_FAC, TOT_FAC, PEF_FAC, PTR_FAC, "
    "NTR_FAC, FTR_FAC, TDV_FAC, 'FC', COD_TRN, COD_CJA, COD_USR1, 0, ?, COD_CAMARERO "
    "FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s;

// In product order, so two closings touching the stock summary of the same
// products take their locks in the same order.
const QString CopyLines =
    u"INSERT INTO FAC_DTA (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
    "COD_CMT, EDP_FAC, EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, COD_EDM, COD_ZDC) "
    "SELECT ?, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, "
    "EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, COD_EDM, COD_ZDC FROM FAC_DTA12 "
    "WHERE COD_FAC = ? ORDER BY COD_PDT, ID_DTA"_s;

} // namespace

TableClosing::Result TableClosing::close(const QSqlDatabase &db, AccountHeader &account, int userId,
                                         const QDateTime &now, ElectronicReceipts *receipts)
{
    // The screen's figures as given; every attempt and every unsuccessful ending starts again from
    // this copy.
    const AccountHeader before = account;
    try {
        const Result outcome = writeTransaction(
            db,
            [&](Transaction &transaction) {
                // A retried attempt must not see the change stamp or state that an earlier,
                // abandoned attempt wrote into `account`.
                account = before;
                Result result;
                if (!SaleGuards::mayInvoice(db, userId)) {
                    result.outcome = Outcome::NotAllowed;
                    return result;
                }
                // Passing true holds the shift's row shared until this transaction ends, so no
                // cash count can start between this check and the commit.
                if (SaleGuards::cashCountBegun(db, account.date, account.shift,
                                               account.cashRegister, true)) {
                    result.outcome = Outcome::CashCountMade;
                    return result;
                }
                const int stamp = Random::changeStamp(account.changeStamp);
                // When the save returns false, the result keeps its default outcome,
                // AccountChanged.
                if (!account.save(db, u"FC"_s, stamp, u"TB"_s))
                    return result;
                const QString time = hora_texto(now.time());
                // HRA2_FAC becomes now only while EDI_FAC is 0; otherwise the stored time stays,
                // which Result::billTime calls the pre-bill's time. Both EDI flags are then
                // cleared.
                run(db,
                    u"UPDATE DAT_FAC2 SET HRA2_FAC = CASE WHEN EDI_FAC = 0 THEN ? ELSE HRA2_FAC "
                    u"END, "
                    "EDI_FAC = 0, EDI2_FAC = 0 WHERE ID_FAC2 = ?"_s,
                    {time, account.rowId});
                // Read back after the update, so the bill time returned is the one actually
                // stored.
                const auto row = firstRow(
                    db, u"SELECT HRA_FAC, HRA2_FAC, COD_USR1 FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s,
                    {account.rowId});
                // The number on screen is only a hint; the claim happens here, inside the
                // transaction, and falls back to the next free number of the type.
                const auto number = ReceiptNumbers::claimForType(db, account.party.receiptType,
                                                                 account.receiptNumberId);
                if (!number) {
                    result.outcome = Outcome::NoReceiptNumber;
                    return result;
                }
                // TDE_FAC: the minutes from the account's HRA_FAC to now, as minutesForward counts
                // them.
                const int minutes =
                    minutesForward(hora_desde_texto(row->value(0).toString()), now.time());
                // Parameters in CopyAccount order: TDE_FAC, the invoice's HRA2_FAC, COD_NCCL,
                // COD_EDM and the account's ID_FAC2.
                const QSqlQuery invoice =
                    run(db, CopyAccount,
                        {minutes, time, number->id, Random::changeStamp(0), account.rowId});
                result.invoiceId = insertedId(invoice);
                // Two stations can build the same identity in the same second; the unique key then
                // fails and the whole transaction is run again.
                result.identity = InvoiceIdentity::assign(
                    db, result.invoiceId, InvoiceIdentity::base(account.date, now.time()));
                run(db, CopyLines, {result.invoiceId, account.workingId});
                // Only this account's lines: the others are still being taken.
                run(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {account.workingId});
                run(db, u"UPDATE FAC_DTA2 SET COD_FAC = ? WHERE COD_FAC = ?"_s,
                    {result.invoiceId, account.workingId});
                // Logged under the account's COD_USR1, not under `userId`.
                registrar_bitacora(db, row->value(2).toInt(),
                                   u"Creacion de la Factura con Despacho: "_s + result.identity);
                if (isElectronicNumber(number->text)) {
                    // A non-empty message means the document was not signed and stored, and the
                    // closing returns without committing.
                    result.message = issueElectronic(receipts, db, result.invoiceId, now);
                    if (!result.message.isEmpty()) {
                        result.outcome = Outcome::NotSigned;
                        return result;
                    }
                }
                // `account` and the result's number and time are filled only after the commit
                // returns, so a throwing commit leaves nothing half set.
                transaction.commit();
                account.receiptNumberId = int(number->id);
                result.outcome = Outcome::Closed;
                result.receiptId = number->id;
                result.receiptNumber = number->text;
                result.billTime = hora_desde_texto(row->value(1).toString());
                return result;
            },
            RetryOn::ConflictsAndDuplicates);
        if (outcome.outcome != Outcome::Closed)
            account = before;
        return outcome;
    } catch (...) {
        account = before;
        throw;
    }
}

} // namespace quendra::invoicing
