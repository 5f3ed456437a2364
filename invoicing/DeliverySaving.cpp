/*
 * Stores a delivery order in one write transaction. save claims a receipt number, then inserts the
 * DAT_FAC row or updates it under its change stamp, using one shared column list. It then moves
 * the working lines from FAC_DTA12 into FAC_DTA, writes the user log, and issues or withdraws
 * electronic documents before it commits. The transaction body can run again on conflicts and
 * duplicates, so each attempt starts from a copy of the order as it came in. Any outcome other
 * than Saved, and any exception, puts that copy back into the caller's object.
 */
#include "DeliverySaving.h"

#include "CardNumber.h"
#include "InvoiceIdentity.h"
#include "ReceiptNumbers.h"
#include "SaleGuards.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Random.h"
#include "frame/UserLog.h"
#include "frame/WriteTransaction.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

namespace {

using Mode = DeliverySaving::Mode;

// The columns the delivery screens edit, in one order for insert and update.
const QStringList EditedColumns = {
    u"COD_CLT"_s,  u"NOM_CLT"_s,   u"COD_CCMP"_s, u"DCL_CLT"_s,   u"COD_SCLT"_s, u"DIR_FAC"_s,
    u"NCTP_CLT"_s, u"COD_NCCL"_s,  u"STOT_FAC"_s, u"DES_FAC"_s,   u"IMP_FAC"_s,  u"IMP2_FAC"_s,
    u"PMT1_FAC"_s, u"PMT12_FAC"_s, u"PMT2_FAC"_s, u"PMT22_FAC"_s, u"COD_MND"_s,  u"TOT_FAC"_s,
    u"PEF_FAC"_s,  u"PTR_FAC"_s,   u"NTR_FAC"_s,  u"FTR_FAC"_s,   u"TDV_FAC"_s,  u"VDF_FAC"_s,
    u"HRA_FAC"_s,  u"COD_USR2"_s,  u"COD_EDM"_s};

// Must list values in exactly the order of EditedColumns, because insert and update pair them by
// position. Rates go in as doubles, the card number goes in already masked, and the new stamp is
// last, for COD_EDM.
QVariantList editedValues(const InvoiceHeader &o, int stamp)
{
    const auto rate = [](Rate r) { return r.toDouble(); };
    // The Rate's units are reused as Money units, so PMT1_FAC and PMT2_FAC receive the same digits
    // in amount form.
    const auto amount = [](Rate r) { return Money::fromUnits(r.units()).toVariant(); };
    return {o.party.customer,
            o.party.customerName,
            o.party.company,
            o.party.document,
            o.party.subCustomer,
            o.party.address,
            o.party.receiptType,
            o.receiptNumberId,
            o.subTotal.toVariant(),
            rate(o.discountPercent),
            rate(o.party.taxPercent),
            o.totals.tax.toVariant(),
            amount(o.party.surcharge1),
            o.totals.surcharge1.toVariant(),
            amount(o.surcharge2Value),
            o.totals.surcharge2.toVariant(),
            o.currency,
            o.totals.total.toVariant(),
            o.cash.toVariant(),
            o.card.toVariant(),
            truncatedCardNumber(o.cardNumber),
            o.cardExpiry,
            o.totals.change.toVariant(),
            o.totalDecrease.toVariant(),
            o.taken,
            o.modifier,
            stamp};
}

// Adds the columns only a new row sets, then inserts and returns the new ID_FAC. HRA2_FAC gets the
// same taken time as HRA_FAC, and TDE_FAC and COD_CAMARERO start at 0.
qint64 insertOrder(const QSqlDatabase &db, const InvoiceHeader &o, int stamp)
{
    QStringList columns = EditedColumns;
    columns << u"COD_TFC"_s << u"COD_MSS"_s << u"COD_DVY"_s << u"TDE_FAC"_s << u"FCH_FAC"_s
            << u"HRA2_FAC"_s << u"VDP_FAC"_s << u"TUS_FAC"_s << u"TEU_FAC"_s << u"EST_FAC"_s
            << u"COD_TRN"_s << u"COD_CJA"_s << u"COD_USR1"_s << u"COD_CAMARERO"_s;
    QVariantList values = editedValues(o, stamp);
    // These values follow the extra columns appended above, one for one.
    values << o.kind << o.table << o.deliveryPerson << 0 << o.date << o.taken
           << o.portionPercent.toDouble() << o.usRate.toDouble() << o.euRate.toDouble() << o.state
           << o.shift << o.cashRegister << o.creator << 0;
    // One "?" per column, so the count always matches the bound values.
    const QString marks = QStringList(columns.size(), u"?"_s).join(u", "_s);
    const QSqlQuery insert =
        run(db, u"INSERT INTO DAT_FAC ("_s + columns.join(u", "_s) + u") VALUES ("_s + marks + u')',
            values);
    return insertedId(insert);
}

// Stored only when nobody changed the row since the screen read it; an order in
// process also only while it is still in process (not dispatched meanwhile).
bool updateOrder(const QSqlDatabase &db, const InvoiceHeader &o, int stamp, Mode mode)
{
    // SET gets "COD_CLT = ?, NOM_CLT = ?, ... COD_EDM = ?", and the id and the stamp read with the
    // row fill the WHERE's two marks after them; a row whose COD_EDM moved on matches nothing.
    QVariantList values = editedValues(o, stamp);
    values << o.invoiceId << o.changeStamp;
    QString where = u" WHERE ID_FAC = ? AND COD_EDM = ?"_s;
    if (mode == Mode::OrderInProcess)
        where += u" AND EST_FAC = 'PR'"_s;
    // Only exactly one matched row counts as stored; 0 makes save return its default outcome
    // Changed.
    return runAffected(
               db, u"UPDATE DAT_FAC SET "_s + EditedColumns.join(u" = ?, "_s) + u" = ?"_s + where,
               values) == 1;
}

// The screen's working copy replaces the stored lines and is removed: a stored
// order keeps its lines in FAC_DTA only (an edit copies them out again).
void storeLines(const QSqlDatabase &db, qint64 invoiceId, int workingId, Mode mode)
{
    // The stored lines are cleared first, so saving an edited invoice again does not duplicate
    // them.
    run(db, u"DELETE FROM FAC_DTA WHERE COD_FAC = ?"_s, {invoiceId});
    // An updated order in process keeps no kitchen zone on its stored lines.
    const QString zone = mode == Mode::OrderInProcess ? u"0"_s : u"COD_ZDC"_s;
    run(db,
        u"INSERT INTO FAC_DTA (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_CMT, EDP_FAC, EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, COD_EDM, COD_ZDC) "
        "SELECT ?, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, "
        "EDP_FAC, EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, COD_EDM, "_s +
            zone + u" FROM FAC_DTA12 WHERE COD_FAC = ? ORDER BY COD_PDT, ID_DTA"_s,
        {invoiceId, workingId});
    // Lines an older version left under the invoice's own id go too.
    run(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC = ? OR COD_FAC = ?"_s, {workingId, invoiceId});
    // FAC_DTA2 rows filed under the working id are re-keyed to the stored invoice.
    run(db, u"UPDATE FAC_DTA2 SET COD_FAC = ? WHERE COD_FAC = ?"_s, {invoiceId, workingId});
}

} // namespace

DeliverySaving::Result DeliverySaving::save(const QSqlDatabase &db, InvoiceHeader &order,
                                            const Request &request)
{
    // Kept so that every retry and every failure can start again from the caller's unchanged
    // order.
    const InvoiceHeader before = order;
    const bool isNew = request.mode == Mode::NewOrder;
    try {
        const Result saved = writeTransaction(
            db,
            [&](Transaction &transaction) {
                // A failed attempt may have changed the order, so each run of the body resets it.
                order = before;
                Result result;
                if (isNew && SaleGuards::cashCountBegun(db, order.date, order.shift,
                                                        order.cashRegister, true)) {
                    result.outcome = Outcome::CashCountMade;
                    return result;
                }
                // A new order takes the current time. An edit records how far the total fell:
                // 50.00 before and 42.00 now gives 8.00, or a negative value when it rose.
                if (isNew)
                    order.taken = hora_texto(request.now.time());
                else
                    order.totalDecrease = request.previousTotal - order.totals.total;
                // A new order has no modifier; its creator was set when it was made.
                order.modifier = isNew ? 0 : request.userId;
                // A number printed on an invoice stays used; only an order in
                // process gives its number back for the new one.
                if (request.mode == Mode::OrderInProcess && request.previousNumber > 0)
                    ReceiptNumbers::giveBack(db, request.previousNumber);
                const auto number = ReceiptNumbers::claimForType(db, order.party.receiptType,
                                                                 order.receiptNumberId);
                // Returning without reaching commit below leaves nothing stored.
                if (!number) {
                    result.outcome = Outcome::NoReceiptNumber;
                    return result;
                }
                // The claimed id replaces the old one, so the row written below carries the number
                // actually held.
                order.receiptNumberId = int(number->id);
                // The new stamp is derived from the one the row was read with, and it becomes the
                // order's stamp only after commit.
                const int stamp = Random::changeStamp(order.changeStamp);
                if (isNew) {
                    // The row is inserted first so that the identity can fall back to appending
                    // its new id.
                    order.invoiceId = insertOrder(db, order, stamp);
                    order.identity = InvoiceIdentity::assign(
                        db, order.invoiceId, InvoiceIdentity::base(order.date, request.now.time()));
                } else if (!updateOrder(db, order, stamp, request.mode)) {
                    // result still holds its default outcome, Changed.
                    return result;
                }
                // Lines are stored only after the row has its id, whether new or updated.
                storeLines(db, order.invoiceId, request.workingId, request.mode);
                if (request.mode == Mode::NewOrder) {
                    registrar_bitacora(db, order.creator,
                                       u"Creacion de la Factura con Despacho: "_s + order.identity);
                } else {
                    registrar_bitacora(
                        db, request.userId,
                        u"Modificacion de la Factura con Despacho: "_s + order.identity +
                            u", con un valor de Diferencia de: "_s +
                            QLocale::c().toString(order.totalDecrease.toDouble(), 'f', 2));
                }
                // An order in process changed: the document of a number given back
                // goes with it (never sent), and the number kept gets a new one.
                if (request.mode == Mode::OrderInProcess && request.previousNumber > 0 &&
                    request.previousNumber != number->id) {
                    const QString previous = ReceiptNumbers::textOf(db, request.previousNumber);
                    if (isElectronicNumber(previous)) {
                        result.message = withdrawElectronic(request.receipts, db, previous);
                        if (!result.message.isEmpty()) {
                            result.outcome = Outcome::NotSigned;
                            return result;
                        }
                    }
                }
                // Issuing happens last, once the row, lines and number are in place; a non-empty
                // message returns before commit.
                if (isElectronicNumber(number->text)) {
                    result.message =
                        issueElectronic(request.receipts, db, order.invoiceId, request.now);
                    if (!result.message.isEmpty()) {
                        result.outcome = Outcome::NotSigned;
                        return result;
                    }
                }
                transaction.commit();
                // The in-memory order takes the new stamp and the masked card number only after
                // commit, matching what was stored.
                order.changeStamp = stamp;
                order.cardNumber = truncatedCardNumber(order.cardNumber);
                result.outcome = Outcome::Saved;
                result.invoiceId = order.invoiceId;
                result.identity = order.identity;
                result.receiptId = number->id;
                result.receiptNumber = number->text;
                return result;
            },
            RetryOn::ConflictsAndDuplicates);
        // Outcomes such as Changed or NotSigned hand back the order exactly as it came in.
        if (saved.outcome != Outcome::Saved)
            order = before;
        return saved;
    } catch (...) {
        // A statement error also restores the order, then the error goes on to the caller.
        order = before;
        throw;
    }
}

} // namespace quendra::invoicing
