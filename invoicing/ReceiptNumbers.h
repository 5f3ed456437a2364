#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra::invoicing {

// The pool of fiscal receipt numbers (NCF_CTL). A number shown on a screen is
// only a hint: it becomes an invoice's when the closing claims it, and a claim
// is one conditional UPDATE, so two stations never store the same number.
class ReceiptNumbers
{
public:
    struct Number
    {
        qint64 id = 0; // ID_NCCL
        int sequence = 0;
        QString text; // NCF_NCF
    };

    // The first free number of a receipt type, in ID_NCCL order.
    static std::optional<Number> firstFree(const QSqlDatabase &db, int receiptType);
    // True when the sequence has no more free numbers than its minimum.
    static bool minimumReached(const QSqlDatabase &db, int sequence);
    static QString textOf(const QSqlDatabase &db, qint64 id);

    // Marks the number used when it is still free; false when another station
    // took it first.
    static bool claim(const QSqlDatabase &db, qint64 id);
    // Claims the hinted number when it is free and of the type, otherwise the
    // next free number of the type. nullopt when none is left.
    static std::optional<Number> claimForType(const QSqlDatabase &db, int receiptType, qint64 hint);
    // An order in process gives its number back when it takes a new one.
    static void giveBack(const QSqlDatabase &db, qint64 id);
};

} // namespace quendra::invoicing
