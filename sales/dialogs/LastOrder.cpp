/*
 * Reads a sub-customer's newest invoice and its lines, and copies those lines onto the current
 * order as new working lines. invoiceOf finds the invoice, and lines reads its detail rows in
 * ID_DTA order with the standard comment's name joined in. orderAgain reprices each line and
 * inserts it inside one Transaction, which is committed only after every line has been inserted.
 */
#include "LastOrder.h"

#include "frame/Db.h"
#include "keypad/CatalogReader.h"
#include "keypad/LinePricing.h"
#include "keypad/OrderScreenRules.h"
#include "keypad/WorkingLineStore.h"

using namespace Qt::StringLiterals;

namespace quendra {

std::optional<qint64> LastOrder::invoiceOf(const QSqlDatabase &db, int subCustomer)
{
    // MAX gives NULL when the sub-customer has no invoice, which becomes nullopt below.
    const QVariant id =
        scalar(db, u"SELECT MAX(ID_FAC) FROM DAT_FAC WHERE COD_SCLT = ?"_s, {subCustomer});
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

QList<LastOrder::Line> LastOrder::lines(const QSqlDatabase &db, qint64 invoiceId)
{
    // The LEFT JOIN keeps lines that have no standard comment; their NOM_CMT comes back NULL and
    // is read as an empty name.
    QSqlQuery q = run(db,
                      u"SELECT FAC_DTA.CTD_FAC, FAC_DTA.COD_PDT, FAC_DTA.PDT_FAC, "
                      "FAC_DTA.PRE_FAC, FAC_DTA.VAL_FAC, FAC_DTA.CMT_PDT, FAC_DTA.COD_CMT, "
                      "DAT_CMT.NOM_CMT, FAC_DTA.EDP_FAC FROM FAC_DTA LEFT JOIN DAT_CMT "
                      "ON DAT_CMT.ID_CMT = FAC_DTA.COD_CMT WHERE FAC_DTA.COD_FAC = ? "
                      "ORDER BY FAC_DTA.ID_DTA"_s,
                      {invoiceId});
    QList<Line> out;
    while (q.next()) {
        // The value indexes follow the order of the SELECT list, so changing the query means
        // changing them too.
        out.append({.quantity = q.value(0).toInt(),
                    .product = q.value(1).toInt(),
                    .name = q.value(2).toString(),
                    .price = Money::fromVariant(q.value(3)),
                    .value = Money::fromVariant(q.value(4)),
                    .comment = q.value(5).toString().trimmed(),
                    .standardComment = q.value(6).toInt(),
                    .standardCommentName = q.value(7).toString(),
                    .portion = q.value(8).toInt() != 0});
    }
    return out;
}

int LastOrder::orderAgain(const OrderEntryContext &context, qint64 invoiceId, QString *error)
{
    const OrderScreenRules rules = OrderScreenRules::of(context.screen);
    const LinePricing pricing{.portionPercent = context.portionPercent,
                              .currency = context.currency,
                              .rates = context.rates};
    // Lines kept at their own price move from that invoice's currency to the order's.
    const auto sold =
        firstRow(context.db, u"SELECT COD_MND, TUS_FAC, TEU_FAC FROM DAT_FAC WHERE ID_FAC = ?"_s,
                 {invoiceId});
    // The stored currency code is clamped into 1..3: for example 0 becomes 1 and 7 becomes 3. When
    // the invoice row is missing, the currency is 1 and both rates are default-constructed.
    const auto soldCurrency =
        invoicing::Currency(sold ? std::clamp(sold->value(0).toInt(), 1, 3) : 1);
    const invoicing::ExchangeRates soldRates{
        sold ? invoicing::Rate::fromVariant(sold->value(1)) : invoicing::Rate(),
        sold ? invoicing::Rate::fromVariant(sold->value(2)) : invoicing::Rate()};
    // The early returns below leave the transaction uncommitted.
    Transaction transaction(context.db);
    int added = 0;
    for (const Line &old : lines(context.db, invoiceId)) {
        WorkingLine line{.product = old.product,
                         .name = old.name,
                         .quantity = old.quantity,
                         .price = old.price,
                         .comment = old.comment,
                         .standardComment = old.standardComment,
                         .portion = old.portion};
        const auto product = CatalogReader::product(context.db, old.product);
        // A product no longer found in the catalog keeps its old price, converted in two steps.
        // The first step goes from the invoice's currency to Local using the invoice's own rates,
        // and the second from Local to the order's currency using today's rates. Both steps are
        // checked with ratesAllow before either conversion runs.
        if (!product) {
            if (!invoicing::ratesAllow(soldCurrency, invoicing::Currency::Local, soldRates) ||
                !invoicing::ratesAllow(invoicing::Currency::Local, context.currency,
                                       context.rates)) {
                *error = invoicing::missingRateMessage();
                return -1;
            }
            const Money local = invoicing::convertPrice(old.price, soldCurrency,
                                                        invoicing::Currency::Local, soldRates);
            line.price = invoicing::convertPrice(local, invoicing::Currency::Local,
                                                 context.currency, context.rates);
        } else {
            line.name = product->displayName;
            // The kitchen zone is carried over only when the screen's rules use kitchen zones;
            // otherwise the line gets 0.
            line.kitchenZone = rules.kitchenZones ? product->kitchenZone : 0;
            // With repricing on, today's catalog price goes through LinePricing for the order's
            // currency and the portion share; otherwise the raw catalog price is used.
            if (rules.repriceOnAccept) {
                const std::optional<Money> price =
                    pricing.unitPrice(product->price, old.portion, error);
                // unitPrice has already filled `error`; returning here skips the commit.
                if (!price)
                    return -1;
                line.price = *price;
            } else {
                line.price = product->price;
            }
        }
        // Recomputed only once the price is final, so the value follows the chosen price.
        line.recompute();
        // The id of each new line is not kept; only the count is returned.
        WorkingLineStore::insert(context.db, context.owner, line, context.userId);
        ++added;
    }
    transaction.commit();
    return added;
}

} // namespace quendra
