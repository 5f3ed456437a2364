#pragma once

#include "OrderHeader.h"

#include <QSqlDatabase>
#include <optional>

namespace quendra::invoicing {

// The header of a table account (DAT_FAC2) as its invoice screen edits it.
struct AccountHeader : OrderHeader
{
    qint64 rowId = 0; // ID_FAC2
    int workingId = 0;
    int table = 0;
    int account = 0;
    bool billPrinted = false; // EDI_FAC
    bool orderSent = false;   // EDI2_FAC
    QString comment;          // CMT_FAC2
    QString name;             // NOM_TEMP

    static std::optional<AccountHeader> load(const QSqlDatabase &db, qint64 rowId);
    // Stores every edited column, only when the row still carries the change
    // stamp it was read with (and, when given, is still in `expectedState`);
    // then takes the new one. False: another station changed it, nothing was
    // written. COD_USR2 is left alone: it names who modified a stored invoice,
    // and an account being taken is no such change.
    bool save(const QSqlDatabase &db, const QString &newState, int newStamp,
              const QString &expectedState = {});

    enum class Lock { BillPrinted, OrderSent };
    // Saves the account and sets the lock of a pre-bill (EDI_FAC; a change
    // still owed becomes 0) or of a kitchen ticket (EDI2_FAC), with the time
    // of the ticket in HRA2_FAC. One transaction, under the change stamp.
    bool saveLocked(const QSqlDatabase &db, Lock lock, const QString &time, int newStamp);
};

} // namespace quendra::invoicing
