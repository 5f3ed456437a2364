/*
 * Finds, claims and releases receipt numbers for invoices. Free numbers are looked up in NCF_CTL2
 * by receipt type, lowest id first. They are claimed in NCF_CTL by setting USD_NCF only while it
 * is still 0, so stations racing for one number cannot both get it. claimForType tries a hinted
 * number first, then the first free one, until a claim succeeds or none is left.
 */
#include "ReceiptNumbers.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

namespace {

// Columns 0 to 2 are the id, the sequence and the printed text, as both lookups select them.
std::optional<ReceiptNumbers::Number> numberFrom(const std::optional<QSqlRecord> &row)
{
    if (!row)
        return std::nullopt;
    return ReceiptNumbers::Number{row->value(0).toLongLong(), row->value(1).toInt(),
                                  row->value(2).toString()};
}

std::optional<ReceiptNumbers::Number> firstFreeNumber(const QSqlDatabase &db, int receiptType,
                                                      const QString &suffix)
{
    // A zero or negative type returns nothing without a query.
    if (receiptType <= 0)
        return std::nullopt;
    // The suffix goes after LIMIT 1 and is either empty or a locking clause.
    return numberFrom(firstRow(db,
                               u"SELECT ID_NCCL, COD_NCF, NCF_NCF FROM NCF_CTL2 "
                               "WHERE COD_TIP = ? AND USD_NCF = 0 ORDER BY ID_NCCL LIMIT 1"_s +
                                   suffix,
                               {receiptType}));
}

} // namespace

std::optional<ReceiptNumbers::Number> ReceiptNumbers::firstFree(const QSqlDatabase &db,
                                                                int receiptType)
{
    return firstFreeNumber(db, receiptType, {});
}

bool ReceiptNumbers::minimumReached(const QSqlDatabase &db, int sequence)
{
    const auto minimum = scalar(db, u"SELECT MIN_NCF FROM DAT_NCF WHERE ID_NCF = ?"_s, {sequence});
    const auto free =
        scalar(db, u"SELECT COUNT(*) FROM NCF_CTL WHERE COD_NCF = ? AND USD_NCF = 0"_s, {sequence});
    // True when the free count is at or below the sequence's minimum. Example: minimum 50 with 50
    // free is true. An unknown sequence reads as 0, so it counts as reached.
    return minimum.toLongLong() >= free.toLongLong();
}

QString ReceiptNumbers::textOf(const QSqlDatabase &db, qint64 id)
{
    return scalar(db, u"SELECT NCF_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s, {id}).toString();
}

bool ReceiptNumbers::claim(const QSqlDatabase &db, qint64 id)
{
    // Exactly one affected row means this call took the number. A number already used affects none
    // and returns false.
    return runAffected(db, u"UPDATE NCF_CTL SET USD_NCF = 1 WHERE ID_NCCL = ? AND USD_NCF = 0"_s,
                       {id}) == 1;
}

std::optional<ReceiptNumbers::Number> ReceiptNumbers::claimForType(const QSqlDatabase &db,
                                                                   int receiptType, qint64 hint)
{
    if (receiptType <= 0)
        return std::nullopt;
    if (hint > 0) {
        // The hint is used only if it is free and of the asked type. A lost claim falls through to
        // the loop.
        const auto hinted = numberFrom(
            firstRow(db,
                     u"SELECT ID_NCCL, COD_NCF, NCF_NCF FROM NCF_CTL2 WHERE ID_NCCL = ? AND "
                     "COD_TIP = ? AND USD_NCF = 0"_s,
                     {hint, receiptType}));
        if (hinted && claim(db, hinted->id))
            return hinted;
    }
    // Each miss means another station took that number meanwhile; the pool
    // only shrinks, so this ends. Inside a MariaDB transaction a plain read
    // would keep showing the snapshot's free number: read the current one.
    const QString current = isSqlite(db) ? QString() : u" FOR UPDATE"_s;
    while (const auto next = firstFreeNumber(db, receiptType, current)) {
        if (claim(db, next->id))
            return next;
    }
    return std::nullopt;
}

void ReceiptNumbers::giveBack(const QSqlDatabase &db, qint64 id)
{
    // Resets the flag whatever its state, making the number free for the next lookup.
    run(db, u"UPDATE NCF_CTL SET USD_NCF = 0 WHERE ID_NCCL = ?"_s, {id});
}

} // namespace quendra::invoicing
