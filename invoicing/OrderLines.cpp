/*
 * Reads, totals and changes an order's working lines in FAC_DTA12, which are keyed by the screen's
 * working id. copyStored fills them from a stored invoice. read and subTotal query them through
 * the same owner condition. Unit removals and currency conversion write inside a transaction and
 * log or restamp each changed line. A removal is recorded in FAC_DTA2 by copying the line's row,
 * so the row must exist when it is logged.
 */
#include "OrderLines.h"

#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/WriteTransaction.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

namespace {

// Returns one placeholder that must match the single bind in ownerBinds. Change both together.
QString ownerCondition(const OrderLines::Owner &)
{
    return u"COD_FAC = ?"_s;
}

QVariantList ownerBinds(const OrderLines::Owner &owner)
{
    return {owner.workingId};
}

void logRemoval(const QSqlDatabase &db, const OrderLines::Line &l,
                const OrderLines::Removal &removal)
{
    // Copies the line as one unit removed, with CTD 1 and VAL equal to PRE_FAC, the remover as
    // COD_USR2, and today's date and time. The data is selected from the live row, so this must
    // run before that row is deleted.
    run(db,
        u"INSERT INTO FAC_DTA2 (COD_FAC, COD_TIP, COD_TRN, COD_CJA, FCH_FAC, HRA_FAC, CTD_FAC, "
        "COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, COD_USR1, "
        "COD_USR2, COD_EDM) SELECT COD_FAC, 1, 0, 0, ?, ?, 1, COD_PDT, PDT_FAC, PRE_FAC, "
        "PRE_FAC, CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, COD_USR1, ?, COD_EDM FROM FAC_DTA12 "
        "WHERE ID_DTA = ?"_s,
        {removal.today, removal.now, removal.userId, l.id});
}

} // namespace

void OrderLines::copyStored(const QSqlDatabase &db, qint64 invoiceId, int workingId)
{
    // Inserts the stored lines under the working id in their ID_DTA order, copying each listed
    // column unchanged.
    run(db,
        u"INSERT INTO FAC_DTA12 (COD_FAC, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, "
        "COD_CMT, EDP_FAC, EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, COD_EDM, COD_ZDC) "
        "SELECT ?, CTD_FAC, COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, CMT_PDT, COD_CMT, EDP_FAC, "
        "EDI_FAC, MPE_FAC, COD_USR1, COD_USR2, COD_EDM, COD_ZDC FROM FAC_DTA WHERE COD_FAC = ? "
        "ORDER BY ID_DTA"_s,
        {workingId, invoiceId});
}

QList<OrderLines::Line> OrderLines::read(const QSqlDatabase &db, const Owner &owner)
{
    QSqlQuery q = run(db,
                      u"SELECT L.ID_DTA, L.COD_PDT, L.PDT_FAC, L.CTD_FAC, L.PRE_FAC, L.VAL_FAC, "
                      "L.CMT_PDT, L.COD_CMT, L.EDP_FAC, L.COD_EDM, C.NOM_CMT FROM FAC_DTA12 L "
                      "LEFT JOIN DAT_CMT C ON C.ID_CMT = L.COD_CMT WHERE L."_s +
                          ownerCondition(owner) + u" ORDER BY L.ID_DTA"_s,
                      ownerBinds(owner));
    QList<Line> lines;
    while (q.next()) {
        // Column 10 comes from the left join, so a line without a standard comment gets an empty
        // name.
        lines.append({.id = q.value(0).toLongLong(),
                      .line = {.productId = q.value(1).toInt(),
                               .name = q.value(2).toString(),
                               .quantity = q.value(3).toInt(),
                               .price = Money::fromVariant(q.value(4)),
                               .value = Money::fromVariant(q.value(5))},
                      .comment = q.value(6).toString(),
                      .standardComment = q.value(7).toInt(),
                      .standardCommentName = q.value(10).toString(),
                      .portion = q.value(8).toBool(),
                      .changeStamp = q.value(9).toInt()});
    }
    return lines;
}

Money OrderLines::subTotal(const QSqlDatabase &db, const Owner &owner)
{
    // SUM over no lines is NULL, which Money::fromVariant reads as zero.
    return Money::fromVariant(
        scalar(db, u"SELECT SUM(VAL_FAC) FROM FAC_DTA12 WHERE "_s + ownerCondition(owner),
               ownerBinds(owner)));
}

int OrderLines::removeOneUnit(const QSqlDatabase &db, const Line &l, const Removal &removal,
                              int newStamp)
{
    // A line with one unit or fewer is not written. It returns 0 so the caller can confirm and use
    // removeLastUnit.
    const int left = l.line.quantity - 1;
    if (left <= 0)
        return 0;
    // The update and its log commit together. Example: price 2.50 and quantity 3 become quantity 2
    // and value 5.00.
    return writeTransaction(db, [&](Transaction &transaction) -> int {
        run(db, u"UPDATE FAC_DTA12 SET CTD_FAC = ?, VAL_FAC = ?, COD_EDM = ? WHERE ID_DTA = ?"_s,
            {left, (l.line.price * left).toVariant(), newStamp, l.id});
        logRemoval(db, l, removal);
        transaction.commit();
        return left;
    });
}

void OrderLines::removeLastUnit(const QSqlDatabase &db, const Line &l, const Removal &removal)
{
    writeTransaction(db, [&](Transaction &transaction) {
        // Logs first because the log copies from the row that the DELETE then removes.
        logRemoval(db, l, removal);
        run(db, u"DELETE FROM FAC_DTA12 WHERE ID_DTA = ?"_s, {l.id});
        transaction.commit();
    });
}

void OrderLines::convert(const QSqlDatabase &db, const Owner &owner, Currency from, Currency to,
                         const ExchangeRates &rates)
{
    // The same currency changes nothing, so no stamps move.
    if (from == to)
        return;
    writeTransaction(db, [&](Transaction &transaction) {
        // Each line gets a new price, a value of price × quantity, and a stamp derived from its
        // old one, all in one transaction.
        for (const Line &l : read(db, owner)) {
            const Money price = convertPrice(l.line.price, from, to, rates);
            run(db,
                u"UPDATE FAC_DTA12 SET PRE_FAC = ?, VAL_FAC = ?, COD_EDM = ? WHERE ID_DTA = ?"_s,
                {price.toVariant(), (price * l.line.quantity).toVariant(),
                 Random::changeStamp(l.changeStamp), l.id});
        }
        transaction.commit();
    });
}

} // namespace quendra::invoicing
