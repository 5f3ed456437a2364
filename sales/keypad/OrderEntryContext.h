#pragma once

#include "frame/Money.h"
#include "invoicing/Currency.h"
#include "invoicing/InvoiceTotals.h"
#include "invoicing/OrderLines.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace quendra {

// The invoice screen a keypad or line dialog serves. Each has its own window
// names and a few rules of its own (OrderScreenRules).
// TableService is the waiters' terminal's account screen (Salonex).
enum class OrderScreen { Local, Delivery, InProcess, TableService };

// What an invoice screen hands the keypad and the line dialogs when it opens
// one: who works, whose lines, and the figures of the order as they are now.
struct OrderEntryContext
{
    QSqlDatabase db;
    int userId = 0;
    int userGroup = 0;
    QString userName;
    OrderScreen screen = OrderScreen::Local;

    // New lines are stored under owner.workingId.
    invoicing::OrderLines::Owner owner;
    QDate workingDate; // FCH_FAC: stock warnings count movements up to this day

    invoicing::Currency currency = invoicing::Currency::Local; // COD_MND
    invoicing::ExchangeRates rates;                            // TUS_FAC, TEU_FAC
    invoicing::Rate portionPercent;                            // VDP_FAC
    // The order's figures now; the discount dialog starts from their discount
    // and refuses one that would leave the total below zero.
    invoicing::TotalsInput totals;

    // Local screen: the table account (DAT_FAC2) being taken.
    qint64 accountRowId = 0;  // ID_FAC2
    int accountStamp = 0;     // its COD_EDM as the screen read it
    Money accountTotal;       // TOT_FAC
    bool billPrinted = false; // EDI_FAC
    bool orderSent = false;   // EDI2_FAC

    // Delivery screens (and the local one's sub-customer dialog).
    int customer = 0;    // COD_CLT
    int subCustomer = 0; // COD_SCLT

    // Opens the catalog's editor for a product the product-by-code dialog did
    // not find; empty where the program has none.
    std::function<void()> addProduct;
};

} // namespace quendra
