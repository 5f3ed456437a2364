#pragma once

#include "frame/Money.h"
#include "invoicing/AmountInput.h"

#include <QString>

namespace quendra {

// One working line (FAC_DTA12) as the keypad and the line dialogs build it.
struct WorkingLine
{
    // The generic product: every line whose description was typed by hand.
    static constexpr int GenericProduct = 27001;

    qint64 id = 0; // ID_DTA; 0 until stored
    int product = 0;
    QString name; // PDT_FAC
    int quantity = 1;
    Money price;     // PRE_FAC, in the order's currency
    Money value;     // VAL_FAC
    QString comment; // CMT_PDT
    int standardComment = 0;
    bool portion = false; // EDP_FAC
    bool starter = false; // MPE_FAC
    int kitchenZone = 0;  // COD_ZDC
    int changeStamp = 0;  // as read; 0 for a new line

    bool isStored() const { return id != 0; }
    void recompute() { value = fits() ? price * quantity : Money(); }
    // Whether quantity x price stays within what the totals hold exactly;
    // beyond it the stored value would no longer be exact.
    bool fits() const
    {
        const std::int64_t limit = invoicing::AmountInput::MaxAmountUnits;
        return quantity >= 0 && price >= Money() &&
               (quantity == 0 || price.units() <= limit / quantity);
    }
    static QString tooLargeMessage()
    {
        return QStringLiteral("El valor de la linea (cantidad por precio) excede el maximo "
                              "permitido (%1).")
            .arg(Money::fromUnits(invoicing::AmountInput::MaxAmountUnits).toDisplayString());
    }
};

} // namespace quendra
