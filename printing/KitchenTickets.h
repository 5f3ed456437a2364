#pragma once

#include "SaleViews.h"

#include <QVariantMap>

namespace quendra::printing {

struct KitchenResult;
struct PrintContext;

// The unsent lines of one order, account or table and how their tickets read.
struct KitchenOrder
{
    Rows lines; // SaleViews::lines of an unsent set
    int routingTable = 0;
    QVariantMap header;
    QString report;     // rptFAC322 or rptFAC322M ("_Entradas" is added for starters)
    QString viewSuffix; // "" or "M": DAT_FAC32<s>, FAC_DTA32<s>, DAT_FAC321<s>, FAC_DTA321<s>
    QString account;    // "cuenta"
    bool markSent = false;
};

// Prints the tickets of an order on the printers routed for its zones: every
// ticket is laid out before the first is sent, so a broken template prints
// nothing; then each goes to its printer and the lines that reached their own
// zone's printers are marked sent when the order asks for it.
class KitchenTickets
{
public:
    static KitchenResult send(const PrintContext &context, const KitchenOrder &order);
};

} // namespace quendra::printing
