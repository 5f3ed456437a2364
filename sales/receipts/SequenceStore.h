#pragma once

#include "invoicing/ReceiptNumber.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

// A receipt sequence as typed: its first number, how many numbers, the
// warning minimum and the receipt type.
struct SequenceDraft
{
    QString start;
    qint64 quantity = 0;
    int minimum = 0;
    int receiptType = 0;
};

// Receipt sequences (DAT_NCF) and the numbers they expand into (NCF_CTL).
class SequenceStore
{
public:
    // Numbers written by one INSERT statement.
    static constexpr int RowsPerStatement = 100;

    // Why the draft cannot be saved, as the user is told; empty when it can.
    // A sequence that is to generate its numbers is also checked against
    // the numbers already stored. Throws DbError.
    static QString refusal(const QSqlDatabase &db, const SequenceDraft &draft, bool generates);

    // Stores the numbers of a new sequence, inside the caller's write
    // transaction, checking again under lock that none is stored yet (a
    // DbError with the clash message otherwise). Returns the statements run.
    static int generateNumbers(const QSqlDatabase &db, qint64 sequenceId,
                               const SequenceDraft &draft);

    // The draft saved as a new sequence with its numbers, in one transaction;
    // returns its ID_NCF. A refused draft throws DbError with the refusal.
    static qint64 create(const QSqlDatabase &db, const SequenceDraft &draft, int changeStamp);

    // The first stored number from `first` to `last` (same form), if any. On a
    // server the range stays locked until the transaction ends.
    static std::optional<QString> firstStored(const QSqlDatabase &db, const ReceiptNumber &first,
                                              const ReceiptNumber &last);

    static bool hasUsedNumbers(const QSqlDatabase &db, qint64 sequenceId);

    enum class Removal { Removed, HasUsedNumbers };
    // Deletes the sequence and its numbers unless one of them is used, in one
    // transaction; a number marked used meanwhile keeps everything.
    static Removal remove(const QSqlDatabase &db, qint64 sequenceId);
};

} // namespace quendra
