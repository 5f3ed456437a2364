/*
 * Maps master keys to users through keyed digests in USR_CVM: digestOf puts the installation key's
 * id before a keyed digest of the typed key, holder looks that text up, and store and remove keep
 * the user's row.
 */
#include "MasterKeyIndex.h"

#include "Db.h"
#include "InstallationKey.h"
#include "Secrets.h"

using namespace Qt::StringLiterals;

namespace quendra {

QString MasterKeyIndex::ownPrefix()
{
    try {
        return InstallationKey::keyId() + u':';
    } catch (const ConfigError &e) {
        // Reaches the windows as the one error type they show.
        throw DbError(e.message());
    }
}

QString MasterKeyIndex::digestOf(const QString &masterKey)
{
    const QString prefix = ownPrefix();
    return prefix + Secrets::keyedDigest(InstallationKey::key(), masterKey.toUtf8());
}

std::optional<int> MasterKeyIndex::holder(const QSqlDatabase &db, const QString &digest)
{
    const QVariant id = scalar(db, u"SELECT COD_USR FROM USR_CVM WHERE DGT_CVM = ?"_s, {digest});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}

void MasterKeyIndex::store(const QSqlDatabase &db, int userId, const QString &digest)
{
    // Deleting first turns store into a replacement, so a user never ends with two rows.
    remove(db, userId);
    run(db, u"INSERT INTO USR_CVM (COD_USR, DGT_CVM) VALUES (?, ?)"_s, {userId, digest});
}

void MasterKeyIndex::remove(const QSqlDatabase &db, int userId)
{
    run(db, u"DELETE FROM USR_CVM WHERE COD_USR = ?"_s, {userId});
}

} // namespace quendra
