#pragma once

#include "ShiftBalances.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

// One cash count (DAT_CDE) with the names the windows show.
struct CashCountRow
{
    qint64 id = 0;
    ShiftContext shift; // FCH_CDE, COD_TRN, COD_CJA
    Money cash;         // MTE_CDE
    Money payments;     // MPG_CDE
    Money card;         // MTT_CDE
    ShiftBalances balances;
    int createdBy = 0; // COD_USR1
    int changedBy = 0; // COD_USR2
    bool valid = true; // EST_CDE = 1
    int stamp = 0;     // COD_EDM as read; 0 until the count is first saved
    QString shiftName;
    bool shiftKnown = true; // its COD_TRN is in DAT_TRN
    QString registerName;

    // A count generated but never saved: its balances are still to be taken.
    bool unsaved() const { return stamp == 0; }
    // Counted (cash, payments and card) less invoiced (cash and card balances).
    Money countedTotal() const { return cash + payments + card; }
    Money invoicedTotal() const { return balances.cash + balances.card; }
    Money difference() const { return countedTotal() - invoicedTotal(); }
};

// Cash counts as the count, list and void windows write them. Each write is
// one transaction with its user-log row, and changes a row only as it was read
// (its change stamp), so two stations never overwrite each other.
class CashCountStore
{
public:
    enum class SaveResult { Saved, Duplicate, Changed, Gone };

    // Throws DbError.
    static std::optional<CashCountRow> load(const QSqlDatabase &db, qint64 id);
    // The first save of a generated count: the shift's balances are taken and
    // stored with the counted amounts. `row` gets them and its new stamp.
    static SaveResult saveNew(const QSqlDatabase &db, CashCountRow &row);
    // Later saves change the counted amounts only, under the editing user.
    static SaveResult saveEdit(const QSqlDatabase &db, CashCountRow &row, int userId);
    // Removes a generated count that was never saved (its window was closed
    // without saving); false when it was saved or voided meanwhile.
    static bool discardUnsaved(const QSqlDatabase &db, qint64 id);
    // Voids a valid count; false when it was voided already or is gone.
    static bool voidCount(const QSqlDatabase &db, qint64 id, int userId);
    // Another valid count of the same date, shift and register, if any.
    static qint64 duplicateOf(const QSqlDatabase &db, const CashCountRow &row);

    static QString createdLogText(qint64 id);
    static QString changedLogText(qint64 id);
    static QString voidedLogText(qint64 id);
};

} // namespace quendra
