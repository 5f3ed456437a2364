#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

// USR_CVM: beside each master key (an argon2 hash in DAT_USR.CVM_USR) a digest
// keyed with the installation's key. The digest finds the one user to verify,
// and its unique index keeps two users from holding the same key.
class MasterKeyIndex
{
public:
    // "<key id>:<digest>" of a typed key. Throws DbError when the installation's
    // key file cannot be used.
    static QString digestOf(const QString &masterKey);
    // The text every digest made with this station's key starts with.
    static QString ownPrefix();

    // The user whose key has this digest.
    static std::optional<int> holder(const QSqlDatabase &db, const QString &digest);
    // Sets the user's digest (replacing an older one); a DbError with cause
    // Duplicate when another user holds it.
    static void store(const QSqlDatabase &db, int userId, const QString &digest);
    static void remove(const QSqlDatabase &db, int userId);
};

} // namespace quendra
