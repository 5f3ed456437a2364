#pragma once

#include "invoicing/AccountHeader.h"

#include <QDateTime>

namespace quendra {

// A table account given up: what it held is kept for the audit (FAC_CLD with
// its lines and the units removed before), its working lines go, and the
// account is free again. One transaction, refused when another station
// changed the account meanwhile.
class AccountCancellation
{
public:
    static bool record(const QSqlDatabase &db, invoicing::AccountHeader &account, int userId,
                       const QDateTime &now, int newStamp);
    // The account freed without a record (it was saved or invoiced before).
    static bool release(const QSqlDatabase &db, invoicing::AccountHeader &account, int userId,
                        int newStamp);
};

} // namespace quendra
