/*
 * Gives each invoice screen its rules and window names. of() starts from the defaults and clears
 * only what a screen leaves out; the name functions group the screens into three families, Local
 * with TableService, Delivery, and InProcess, each with its own names.
 */
#include "OrderScreenRules.h"

using namespace Qt::StringLiterals;

namespace quendra {

OrderScreenRules OrderScreenRules::of(OrderScreen screen)
{
    OrderScreenRules rules;
    rules.screen = screen;
    switch (screen) {
    case OrderScreen::Local:
        // The local screen keeps every default.
        break;
    case OrderScreen::Delivery:
        rules.starterToggle = false;
        break;
    case OrderScreen::InProcess:
        rules.extraIngredients = false;
        rules.kitchenZones = false;
        rules.portionToggle = false;
        rules.starterToggle = false;
        // In-process lines keep the price put on them when accepted.
        rules.repriceOnAccept = false;
        break;
    case OrderScreen::TableService:
        // The waiter's line editor is quantity and comments only; the lines
        // still carry their kitchen zone, so "&Orden" routes them.
        rules.portionToggle = false;
        rules.starterToggle = false;
        rules.productByCode = true;
        break;
    }
    return rules;
}

QString OrderScreenRules::keypadName(int number) const
{
    // The family digit sits between the prefix and the number: Local or TableService with 4 gives
    // TfrmTeP_FAC4, Delivery with 4 gives TfrmTeP_FAC24, InProcess with 3 gives TfrmTeP_FAC33.
    const QString family = screen == OrderScreen::Local || screen == OrderScreen::TableService
                               ? u""_s
                           : screen == OrderScreen::Delivery ? u"2"_s
                                                             : u"3"_s;
    return u"TfrmTeP_FAC"_s + family + QString::number(number);
}

QString OrderScreenRules::optionsName() const
{
    // The in-process screen opens the delivery screen's options dialog.
    return screen == OrderScreen::Local || screen == OrderScreen::TableService
               ? u"TfrmMan_PFAC2"_s
               : u"TfrmMan_PFAC22"_s;
}

QString OrderScreenRules::genericName() const
{
    // Same family split as optionsName().
    return screen == OrderScreen::Local || screen == OrderScreen::TableService
               ? u"TfrmMan_PFAC3"_s
               : u"TfrmMan_PFAC23"_s;
}

QString OrderScreenRules::byCodeName() const
{
    // One name for every screen.
    return u"TfrmMan_PFAC2"_s;
}

QString OrderScreenRules::discountName() const
{
    // Unlike the options and generic names, the discount and sub-customer names give InProcess its
    // own window rather than the delivery one.
    return screen == OrderScreen::Local || screen == OrderScreen::TableService ? u"TfrmMan_DFAC2"_s
           : screen == OrderScreen::Delivery                                   ? u"TfrmMan_DFAC22"_s
                                             : u"TfrmMan_DFAC23"_s;
}

QString OrderScreenRules::subCustomerName() const
{
    return screen == OrderScreen::Local || screen == OrderScreen::TableService ? u"TfrmMan_SCLT22"_s
           : screen == OrderScreen::Delivery ? u"TfrmMan_SCLT222"_s
                                             : u"TfrmMan_SCLT232"_s;
}

QString OrderScreenRules::lastOrderName() const
{
    // Local and TableService get an empty name.
    return screen == OrderScreen::Local || screen == OrderScreen::TableService ? QString()
           : screen == OrderScreen::Delivery ? u"TfrmMan_PFAC222"_s
                                             : u"TfrmMan_PFAC232"_s;
}

} // namespace quendra
