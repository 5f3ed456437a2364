#pragma once

#include "InvoiceTotals.h"
#include "InvoicedParty.h"

#include <QDate>
#include <QSqlDatabase>
#include <optional>

namespace quendra::invoicing {

// The header of a table account (DAT_FAC2) as its invoice screen edits it.
struct AccountHeader
{
    qint64 rowId = 0; // ID_FAC2
    int workingId = 0;
    int table = 0;
    int account = 0;
    QDate date;
    PartyFields party;
    int receiptNumberId = 0; // COD_NCCL
    Rate discountPercent;    // DES_FAC
    Rate surcharge2Value;    // PMT2_FAC
    int currency = 1;        // COD_MND
    Rate usRate;
    Rate euRate;
    Money cash;
    Money card;
    QString cardNumber; // NTR_FAC
    QString cardExpiry; // FTR_FAC
    Totals totals;
    Money subTotal;
    QString state;            // EST_FAC
    bool billPrinted = false; // EDI_FAC
    bool orderSent = false;   // EDI2_FAC
    QString comment;          // CMT_FAC2
    QString name;             // NOM_TEMP
    int changeStamp = 0;

    static std::optional<AccountHeader> load(const QSqlDatabase &db, qint64 rowId);
    // Stores every edited column, only when the row still carries the change
    // stamp it was read with (and, when given, is still in `expectedState`);
    // then takes the new one. False: another station changed it, nothing was
    // written.
    bool save(const QSqlDatabase &db, const QString &newState, int newStamp, int userId,
              const QString &expectedState = {});
};

} // namespace quendra::invoicing
