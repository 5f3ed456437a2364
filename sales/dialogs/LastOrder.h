#pragma once

#include "keypad/OrderEntryContext.h"

#include <QList>
#include <optional>

namespace quendra {

// A sub-customer's last invoice and its lines, to be looked at or ordered again.
class LastOrder
{
public:
    struct Line
    {
        int quantity = 0;
        int product = 0;
        QString name; // PDT_FAC
        Money price;
        Money value;
        QString comment;
        int standardComment = 0;
        QString standardCommentName;
        bool portion = false;
    };

    // The newest invoice (highest ID_FAC) made out to the sub-customer.
    static std::optional<qint64> invoiceOf(const QSqlDatabase &db, int subCustomer);
    static QList<Line> lines(const QSqlDatabase &db, qint64 invoiceId);

    // Puts the lines of that invoice on the order again as new working lines:
    // catalog products at today's price, in the order's currency, with their
    // portion share and kitchen zone as the keypad would give them; other
    // lines at the price they had, moved into the order's currency. One
    // transaction. Returns the lines added,
    // or -1 with the reason in `error` (nothing added).
    static int orderAgain(const OrderEntryContext &context, qint64 invoiceId, QString *error);
};

} // namespace quendra
