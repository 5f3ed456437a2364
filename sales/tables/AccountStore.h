#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace quendra {

// One of the ten accounts of a dining-room table (a DAT_FAC2 row).
struct AccountKey
{
    int table = 0;   // COD_MSS
    int account = 0; // COD_CTA, 0..9
};

struct AccountRow
{
    qint64 rowId = 0;  // ID_FAC2
    int workingId = 0; // ID_FAC: the key of its working lines
    QString state;     // EST_FAC: "FC" free, "PR" pending, "TB" open at a station
    int waiter = 0;    // COD_CAMARERO
    int changeStamp = 0;
    QString name;    // NOM_TEMP
    int account = 0; // COD_CTA
};

// What a free account starts from when a station opens it.
struct AccountOpening
{
    int userId = 0;
    int userGroup = 0;
    int workingId = 0;   // a fresh negative working id
    int changeStamp = 0; // a fresh change stamp
    QDate workingDate;
    int shift = 0;
    int cashRegister = 0;
    QString now; // time of day in the stored long format
    // The cash point keeps a waiter's pending account to that waiter; the
    // waiters' own terminals let any of them take any account.
    bool pendingKeptToWaiter = true;
};

// Opening, saving and releasing table accounts when several stations work the
// same tables: every change is one conditional UPDATE, so whichever station
// writes second finds the row changed and is refused instead of overwriting.
class AccountStore
{
public:
    enum class ClaimOutcome { Claimed, OpenElsewhere, OtherWaiter, Missing };
    struct Claim
    {
        ClaimOutcome outcome = ClaimOutcome::Missing;
        AccountRow row;        // as claimed, or as found when refused
        QString waiterName;    // with OtherWaiter
        QString previousState; // with Claimed: "FC" or "PR"
    };

    static std::optional<AccountRow> read(const QSqlDatabase &db, const AccountKey &key);
    // The columns an AccountRow is read from, and the reading itself.
    static QString rowColumns();
    static AccountRow fromRecord(const QSqlRecord &record);

    // Sets the account to "TB" for this station. A free account is initialised
    // from the parameters (nothing of its previous customer survives); a pending
    // one keeps its values. A waiter (group above 4) cannot take another
    // waiter's pending account.
    static Claim claim(const QSqlDatabase &db, const AccountKey &key,
                       const AccountOpening &opening);

    // Stores `assignments` ("COL = ?" texts with their values appended to
    // `binds`) only when the row still carries the change stamp read. False
    // when another station changed it meanwhile: nothing is written.
    static bool saveIfUnchanged(const QSqlDatabase &db, qint64 rowId, int expectedStamp,
                                int newStamp, const QStringList &assignments,
                                const QVariantList &binds);

    // Undoes a claim whose screen could not open.
    static void returnClaim(const QSqlDatabase &db, const AccountRow &claimed,
                            const QString &previousState);

    // "&Desbloqueo Mesa": every account of the table left open becomes pending.
    static int releaseTable(const QSqlDatabase &db, int table);

    enum class MoveOutcome { Moved, OriginChanged, DestinationOpen, DestinationChanged };
    // Moves a pending account onto a free one: the destination takes the
    // origin's header and working id (so the lines follow), the origin becomes
    // free under its own name again. One transaction; each row must still be
    // as the stations saw it (change stamps), or nothing moves.
    static MoveOutcome move(const QSqlDatabase &db, const AccountRow &origin,
                            const AccountRow &destination, int originStamp, int destinationStamp);

    static QString waiterName(const QSqlDatabase &db, int waiter);
    static void changeWaiter(const QSqlDatabase &db, const AccountKey &key, int waiter);
};

} // namespace quendra
