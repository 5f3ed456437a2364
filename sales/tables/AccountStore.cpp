/*
 * Reads and changes the table accounts of DAT_FAC2 so that several stations can share them, using
 * the COD_EDM column as a change stamp. Each change is an UPDATE whose WHERE repeats the stamp and
 * state that the caller last saw. One affected row means the caller's write landed; zero means
 * another station got there first. claim() reads with read() and then writes with claimFree() or
 * claimPending(). returnClaim() and move() take the stamps that were read earlier and are refused
 * if those stamps have moved on.
 */
#include "AccountStore.h"

#include "frame/Db.h"
#include "frame/WriteTransaction.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Users in groups 1 to 4 may take another waiter's pending account even where pendingKeptToWaiter
// is set; only a group number above this is held back.
constexpr int HighestSupervisorGroup = 4;

} // namespace

// Used both by read() here and by TableStore::accountsOf, so any column added here must also be
// read in fromRecord().
QString AccountStore::rowColumns()
{
    return u"ID_FAC2, ID_FAC, EST_FAC, COD_CAMARERO, COD_EDM, NOM_TEMP, COD_CTA"_s;
}

// The state is trimmed so that the exact "FC", "PR" and "TB" comparisons used elsewhere still
// match a stored value padded with trailing spaces.
AccountRow AccountStore::fromRecord(const QSqlRecord &r)
{
    return {.rowId = r.value(u"ID_FAC2"_s).toLongLong(),
            .workingId = r.value(u"ID_FAC"_s).toInt(),
            .state = r.value(u"EST_FAC"_s).toString().trimmed(),
            .waiter = r.value(u"COD_CAMARERO"_s).toInt(),
            .changeStamp = r.value(u"COD_EDM"_s).toInt(),
            .name = r.value(u"NOM_TEMP"_s).toString(),
            .account = r.value(u"COD_CTA"_s).toInt()};
}

namespace {

// A free account takes the working id and the parameters of the day; every
// customer, payment and lock column of its previous use is reset.
int claimFree(const QSqlDatabase &db, const AccountRow &row, const AccountOpening &o)
{
    // The first row of DAT_PMT provides the defaults for the day. With no row at all, every
    // parameter below binds as 0.
    const auto pmt = firstRow(db, u"SELECT VDP_PMT, IMP_PMT, VDF1_PMT, VDF2_PMT, TUS_PMT, "
                                  "TEU_PMT FROM DAT_PMT"_s);
    // Looks each value up by column name, so the order of the SELECT list does not matter.
    const auto param = [&](const char *column) {
        return pmt ? pmt->value(QString::fromLatin1(column)) : QVariant(0);
    };
    // The row is won only while it is still free and still carries the stamp that was read. The
    // bind list follows the placeholders in order: six from the opening, six parameters, shift,
    // register, the user twice (COD_USR1 and COD_CAMARERO), the new stamp, then the row id and the
    // old stamp for the WHERE.
    return runAffected(
        db,
        u"UPDATE DAT_FAC2 SET EST_FAC = 'TB', ID_FAC = ?, FCH_FAC = ?, HRA_FAC = ?, "
        "HRA2_FAC = ?, COD_CLT = 1, COD_CCMP = 0, COD_SCLT = 1, NOM_CLT = ' ', DCL_CLT = ' ', "
        "DIR_FAC = ' ', NCTP_CLT = 1, COD_NCCL = 0, VDP_FAC = ?, STOT_FAC = 0, DES_FAC = 0, "
        "IMP2_FAC = 0, PMT12_FAC = 0, PMT22_FAC = 0, TOT_FAC = 0, PEF_FAC = 0, PTR_FAC = 0, "
        "TDV_FAC = 0, IMP_FAC = ?, PMT1_FAC = ?, PMT2_FAC = ?, COD_MND = 1, TUS_FAC = ?, "
        "TEU_FAC = ?, NTR_FAC = '    -    -    -    ', FTR_FAC = '  -  ', EST2_FAC = 0, "
        "EDI_FAC = 0, EDI2_FAC = 0, COD_TRN = ?, COD_CJA = ?, COD_USR1 = ?, COD_CAMARERO = ?, "
        "COD_USR2 = 0, COD_EDM = ? "
        "WHERE ID_FAC2 = ? AND EST_FAC = 'FC' AND COD_EDM = ?"_s,
        {o.workingId, o.workingDate, o.now, o.now, param("VDP_PMT"), param("IMP_PMT"),
         param("VDF1_PMT"), param("VDF2_PMT"), param("TUS_PMT"), param("TEU_PMT"), o.shift,
         o.cashRegister, o.userId, o.userId, o.changeStamp, row.rowId, row.changeStamp});
}

// A pending account keeps its header and only swaps its state and stamp. The stamp condition makes
// two stations racing for it get one affected row between them.
int claimPending(const QSqlDatabase &db, const AccountRow &row, const AccountOpening &o)
{
    return runAffected(db,
                       u"UPDATE DAT_FAC2 SET EST_FAC = 'TB', COD_EDM = ? "
                       "WHERE ID_FAC2 = ? AND EST_FAC = 'PR' AND COD_EDM = ?"_s,
                       {o.changeStamp, row.rowId, row.changeStamp});
}

} // namespace

// A table and account number identify at most one row here; nullopt means no such row exists.
std::optional<AccountRow> AccountStore::read(const QSqlDatabase &db, const AccountKey &key)
{
    const auto r = firstRow(
        db, u"SELECT "_s + rowColumns() + u" FROM DAT_FAC2 WHERE COD_MSS = ? AND COD_CTA = ?"_s,
        {key.table, key.account});
    if (!r)
        return std::nullopt;
    return fromRecord(*r);
}

// Any state other than FC or PR (in practice TB) is refused at once as OpenElsewhere. Only a claim
// write that loses is retried.
AccountStore::Claim AccountStore::claim(const QSqlDatabase &db, const AccountKey &key,
                                        const AccountOpening &opening)
{
    // The state read decides the message; the conditional write decides the
    // winner. A row changed between the two is read again, at most a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A missing row ends the loop at once with a default Claim, whose outcome is Missing.
        const std::optional<AccountRow> row = read(db, key);
        if (!row)
            return {};
        // Checked before the waiter rule, so an account already open somewhere is reported as open
        // even when it belongs to another waiter.
        if (row->state != u"FC"_s && row->state != u"PR"_s)
            return {.outcome = ClaimOutcome::OpenElsewhere, .row = *row};
        // Example: with pendingKeptToWaiter set, a user in group 6 who opens a PR account of
        // waiter 12 while being user 7 gets OtherWaiter together with waiter 12's name, and
        // nothing is written.
        if (row->state == u"PR"_s && opening.pendingKeptToWaiter &&
            opening.userGroup > HighestSupervisorGroup && row->waiter != opening.userId) {
            return {.outcome = ClaimOutcome::OtherWaiter,
                    .row = *row,
                    .waiterName = waiterName(db, row->waiter)};
        }
        // The state read on this pass picks the write, so a row that went from FC to PR between
        // passes is claimed as pending on the next pass.
        const bool free = row->state == u"FC"_s;
        const int won = free ? claimFree(db, *row, opening) : claimPending(db, *row, opening);
        // After a win the row is read again so the caller holds the new stamp and working id;
        // returnClaim() and later saves need that stamp.
        if (won == 1)
            return {.outcome = ClaimOutcome::Claimed,
                    .row = *read(db, key),
                    .previousState = row->state};
    }
    // After three lost writes the row as it now stands is reported as open elsewhere. If the row
    // has disappeared, an empty AccountRow is reported instead.
    const std::optional<AccountRow> last = read(db, key);
    return {.outcome = ClaimOutcome::OpenElsewhere, .row = last.value_or(AccountRow{})};
}

// Example: assignments {"NOM_TEMP = ?"} with binds {"Ana"} produce SET NOM_TEMP = ?, COD_EDM = ?
// WHERE ID_FAC2 = ? AND COD_EDM = ?, bound as "Ana", newStamp, rowId, expectedStamp.
bool AccountStore::saveIfUnchanged(const QSqlDatabase &db, qint64 rowId, int expectedStamp,
                                   int newStamp, const QStringList &assignments,
                                   const QVariantList &binds)
{
    // The caller's values come first, then the three values this method adds, matching the
    // placeholder order of the SQL built below.
    QVariantList all = binds;
    all << newStamp << rowId << expectedStamp;
    const QString sets = (QStringList(assignments) << u"COD_EDM = ?"_s).join(u", "_s);
    return runAffected(db,
                       u"UPDATE DAT_FAC2 SET "_s + sets + u" WHERE ID_FAC2 = ? AND COD_EDM = ?"_s,
                       all) == 1;
}

// The claimed row carries the stamp written by the claim. The row goes back to FC or PR only while
// it is still TB under that stamp, so a row that has been saved since is left alone.
void AccountStore::returnClaim(const QSqlDatabase &db, const AccountRow &claimed,
                               const QString &previousState)
{
    run(db,
        u"UPDATE DAT_FAC2 SET EST_FAC = ? WHERE ID_FAC2 = ? AND COD_EDM = ? AND EST_FAC = 'TB'"_s,
        {previousState, claimed.rowId, claimed.changeStamp});
}

// Returns how many accounts changed. Their stamps are not touched, so a station still holding one
// of them can go on saving it.
int AccountStore::releaseTable(const QSqlDatabase &db, int table)
{
    return runAffected(
        db, u"UPDATE DAT_FAC2 SET EST_FAC = 'PR' WHERE COD_MSS = ? AND EST_FAC = 'TB'"_s, {table});
}

namespace {

// What a move carries from one account to the other.
const QStringList MovedColumns = {
    u"ID_FAC"_s,    u"FCH_FAC"_s,  u"HRA_FAC"_s,      u"HRA2_FAC"_s, u"COD_CLT"_s,  u"COD_CCMP"_s,
    u"COD_SCLT"_s,  u"NOM_CLT"_s,  u"DCL_CLT"_s,      u"DIR_FAC"_s,  u"NCTP_CLT"_s, u"COD_NCCL"_s,
    u"VDP_FAC"_s,   u"STOT_FAC"_s, u"DES_FAC"_s,      u"IMP_FAC"_s,  u"IMP2_FAC"_s, u"PMT1_FAC"_s,
    u"PMT12_FAC"_s, u"PMT2_FAC"_s, u"PMT22_FAC"_s,    u"COD_MND"_s,  u"TUS_FAC"_s,  u"TEU_FAC"_s,
    u"TOT_FAC"_s,   u"PEF_FAC"_s,  u"PTR_FAC"_s,      u"NTR_FAC"_s,  u"FTR_FAC"_s,  u"TDV_FAC"_s,
    u"EDI_FAC"_s,   u"EDI2_FAC"_s, u"EST_FAC"_s,      u"EST2_FAC"_s, u"COD_TRN"_s,  u"COD_CJA"_s,
    u"COD_USR1"_s,  u"COD_USR2"_s, u"COD_CAMARERO"_s, u"NOM_TEMP"_s};

} // namespace

// Both rows are checked and written inside one transaction, and commit() is reached only when
// every step matched exactly one row. Each early return leaves before commit().
AccountStore::MoveOutcome AccountStore::move(const QSqlDatabase &db, const AccountRow &origin,
                                             const AccountRow &destination, int originStamp,
                                             int destinationStamp)
{
    return writeTransaction(db, [&](Transaction &transaction) -> AccountStore::MoveOutcome {
        // The origin must still be PR under the stamp the caller saw. The columns come back in
        // MovedColumns order, which the copy loop below relies on.
        const auto from = firstRow(db,
                                   u"SELECT "_s + MovedColumns.join(u", "_s) +
                                       u" FROM DAT_FAC2 WHERE ID_FAC2 = ? AND COD_EDM = ? "
                                       "AND EST_FAC = 'PR'"_s,
                                   {origin.rowId, origin.changeStamp});
        if (!from)
            return MoveOutcome::OriginChanged;
        // Only the stamp is matched here, so that a destination which changed can be told apart
        // from one that is merely open.
        const auto to =
            firstRow(db, u"SELECT EST_FAC FROM DAT_FAC2 WHERE ID_FAC2 = ? AND COD_EDM = ?"_s,
                     {destination.rowId, destination.changeStamp});
        if (!to)
            return MoveOutcome::DestinationChanged;
        // An account open at a station would be overwritten under its feet.
        if (to->value(0).toString().trimmed() != u"FC"_s)
            return MoveOutcome::DestinationOpen;

        QStringList sets;
        QVariantList binds;
        // Column i of the SET list gets value i of the row read, so MovedColumns is both the
        // SELECT list and the SET list.
        for (int i = 0; i < MovedColumns.size(); ++i) {
            sets << MovedColumns[i] + u" = ?"_s;
            binds << from->value(i);
        }
        sets << u"COD_EDM = ?"_s;
        // EST_FAC is among the copied columns and the origin was PR, so the destination becomes
        // pending under destinationStamp.
        binds << destinationStamp << destination.rowId << destination.changeStamp;
        if (runAffected(db,
                        u"UPDATE DAT_FAC2 SET "_s + sets.join(u", "_s) +
                            u" WHERE ID_FAC2 = ? AND COD_EDM = ? AND EST_FAC = 'FC'"_s,
                        binds) != 1)
            return MoveOutcome::DestinationChanged;
        // The origin's working id becomes 0 and its name goes back to NOM_ORG, so its old lines
        // now belong only to the destination.
        if (runAffected(db,
                        u"UPDATE DAT_FAC2 SET ID_FAC = 0, EST_FAC = 'FC', NOM_TEMP = NOM_ORG, "
                        "COD_EDM = ? WHERE ID_FAC2 = ? AND COD_EDM = ? AND EST_FAC = 'PR'"_s,
                        {originStamp, origin.rowId, origin.changeStamp}) != 1)
            return MoveOutcome::OriginChanged;
        // Reached only when both conditional UPDATEs affected exactly one row.
        transaction.commit();
        return MoveOutcome::Moved;
    });
}

// The user's name for a waiter code, as shown in the OtherWaiter message.
QString AccountStore::waiterName(const QSqlDatabase &db, int waiter)
{
    return scalar(db, u"SELECT NMR_USR FROM DAT_USR WHERE ID_USR = ?"_s, {waiter}).toString();
}

// Writes the waiter by table and account, without checking state or stamp.
void AccountStore::changeWaiter(const QSqlDatabase &db, const AccountKey &key, int waiter)
{
    run(db, u"UPDATE DAT_FAC2 SET COD_CAMARERO = ? WHERE COD_MSS = ? AND COD_CTA = ?"_s,
        {waiter, key.table, key.account});
}

} // namespace quendra
