#include "SaleGuards.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::invoicing {

bool SaleGuards::cashCountBegun(const QSqlDatabase &db, const QDate &date, int shift,
                                int cashRegister, bool holdShift)
{
    // SQLite writers are one at a time already (BEGIN IMMEDIATE). On MariaDB a
    // shared hold on the shift's row waits for a count being written (it
    // holds the row exclusively) and keeps one from starting, and the locking
    // read sees the latest committed counts whatever the snapshot.
    const bool lock = holdShift && !isSqlite(db);
    if (lock)
        run(db, u"SELECT ID_TRN FROM DAT_TRN WHERE ID_TRN = ? LOCK IN SHARE MODE"_s, {shift});
    return exists(
        db,
        u"SELECT 1 FROM DAT_CDE WHERE FCH_CDE = ? AND COD_TRN = ? AND COD_CJA = ? "
        "AND EST_CDE IN (?, ?)"_s +
            (lock ? u" LOCK IN SHARE MODE"_s : QString()),
        {date, shift, cashRegister, int(CashCountState::Saved), int(CashCountState::Counting)});
}

bool SaleGuards::mayInvoice(const QSqlDatabase &db, int userId)
{
    const QVariant group =
        scalar(db, u"SELECT COD_USG FROM DAT_USR WHERE ID_USR = ? AND EST_USR = 1"_s, {userId});
    return !group.isNull() && group.toInt() >= 1 && group.toInt() <= LastInvoicingGroup;
}

} // namespace quendra::invoicing
