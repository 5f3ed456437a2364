#pragma once

#include "OrderEntryContext.h"

#include <QString>

namespace quendra {

// How the keypad and the line dialogs of one invoice screen differ from those
// of the others: their window names and the few rules the screen leaves out.
struct OrderScreenRules
{
    OrderScreen screen = OrderScreen::Local;
    // A classification named "...EXTRA..." sends its next product to the
    // kitchen zone of the product before it.
    bool extraIngredients = true;
    // Lines carry the kitchen zone (COD_ZDC) of their product.
    bool kitchenZones = true;
    bool portionToggle = true; // "Porcion:" in the line editor
    bool starterToggle = true; // "Entrada:" (MPE_FAC)
    // "&Aceptar" prices the line from the catalog, with its portion share and
    // in the order's currency; otherwise the price put on the line stays.
    bool repriceOnAccept = true;
    // "Añadir Generico" opens the product-by-code dialog ("Productos") rather
    // than the product options.
    bool productByCode = false;

    static OrderScreenRules of(OrderScreen screen);

    // TfrmTeP_FAC<n>, TfrmTeP_FAC2<n>, TfrmTeP_FAC3<n>: 1 classifications,
    // 2 presentations, 3 products, 4 line editor, 5 standard comments.
    QString keypadName(int number) const;
    QString optionsName() const;     // "Productos - Opciones"
    QString genericName() const;     // "Productos (Genericos) - Añadir"
    QString byCodeName() const;      // "Productos"
    QString discountName() const;    // "Modificacion Descuento"
    QString subCustomerName() const; // "Sub-Cliente - Añadir"
    QString lastOrderName() const;   // empty on the local screen
};

} // namespace quendra
