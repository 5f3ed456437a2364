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
    // What a cancelled order leaves for the audit, whatever screen it was on.
    struct Cancelled
    {
        int userId = 0;
        QDateTime now;
        int kind = 1; // COD_TFC: 1 table account, 2 delivery order
        int table = 0;
        int account = 0;
        int deliveryPerson = 0;
        invoicing::PartyFields party;
        Money total;
        int workingId = 0;
        // Delivery lines carry no portion or pre-bill flags into the log.
        bool withLineFlags = true;
    };
    // Inside the caller's transaction: the FAC_CLD row, its lines copied into
    // FAC_DTA2, the units removed before re-keyed to it, the user log entry.
    static void writeRecord(const QSqlDatabase &db, const Cancelled &cancelled);

    static bool record(const QSqlDatabase &db, invoicing::AccountHeader &account, int userId,
                       const QDateTime &now, int newStamp);
    // The account freed without a record (it was saved or invoiced before).
    static bool release(const QSqlDatabase &db, invoicing::AccountHeader &account, int newStamp);
};

} // namespace quendra
