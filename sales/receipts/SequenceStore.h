#pragma once

#include "invoicing/ReceiptNumber.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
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
    // Numbers written by one transaction: a long sequence is stored slice by
    // slice, so other stations' closings never wait behind all of it.
    static constexpr qint64 NumbersPerTransaction = 10000;

    // Why the draft cannot be saved, as the user is told; empty when it can.
    // A sequence that is to generate its numbers is also checked against
    // the numbers already stored. Throws DbError.
    static QString refusal(const QSqlDatabase &db, const SequenceDraft &draft, bool generates);

    // Stores the numbers of a new sequence, inside the caller's write
    // transaction, checking again under lock that none is stored yet (a
    // DbError with the clash message otherwise). Returns the statements run.
    // `from` and `count` (when not negative) limit it to that slice of the draft.
    static int generateNumbers(const QSqlDatabase &db, qint64 sequenceId,
                               const SequenceDraft &draft, qint64 from = 0, qint64 count = -1);

    // Stores the rest of a sequence whose first `done` numbers are stored (its
    // CNT_NCF says how many), one transaction a slice, each slice counted in
    // CNT_NCF as it commits. `progress` hears how many are stored after each
    // slice and stops the expansion by returning false. Returns how many are
    // stored; a DbError of a slice leaves the slices before it.
    static qint64 expand(const QSqlDatabase &db, qint64 sequenceId, const SequenceDraft &draft,
                         qint64 done, const std::function<bool(qint64)> &progress);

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
