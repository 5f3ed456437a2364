#pragma once

#include "AccountStore.h"

#include <QString>
#include <functional>

class QWidget;

namespace quendra {

class OrderStation;

// Opens a claimed table account's screen; a null screen hands the account
// back as it was found.
using AccountScreenOpener =
    std::function<QWidget *(const AccountKey &, const AccountRow &, const QString &caption)>;

// Picking an account on a table screen: the cash-count guard of the table
// shift, the claim for this station, then the account's screen. Refusals are
// told over `parent`. Returns the screen opened, or null.
QWidget *openTableAccount(OrderStation *main, QWidget *parent, const AccountKey &key,
                          const QString &caption, bool pendingKeptToWaiter,
                          const AccountScreenOpener &opener);

} // namespace quendra
