#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace quendra {

struct UserRow
{
    int id = 0;
    int group = 0;
    QString userName;
    QString fullName;
    bool enabled = true;
};

// Looks users up by their credentials. Secrets are compared through Secrets;
// a row still in the legacy form, or hashed with weaker settings than today's,
// is rewritten as a current hash once it has matched.
class UserAccounts
{
public:
    // A user name as it is stored and compared: trimmed, upper case.
    static QString normalizedName(const QString &userName);

    // The user with this name and password. Nobody when the name is held by
    // more than one user (names stored before they were kept unique): logging
    // into one of them would sign the log as the other.
    static std::optional<UserRow> byPassword(const QSqlDatabase &db, const QString &userName,
                                             const QString &password);
    // The user who owns this master key, other than excludedId when given. The
    // key's digest finds the candidate and one hash is verified; keys stored
    // before they had a digest are checked one by one and get theirs.
    static std::optional<UserRow> byMasterKey(const QSqlDatabase &db, const QString &masterKey,
                                              int excludedId = 0);
    static std::optional<UserRow> byId(const QSqlDatabase &db, int id);
    // Users other than excludedId whose name is the same as this one once
    // normalized, as the database compares names (its unique key does the same).
    static QList<int> holdersOfName(const QSqlDatabase &db, const QString &userName,
                                    int excludedId = 0);
    // True when the stored password of the user matches (an empty text never does,
    // unless the stored password is empty too).
    static bool passwordMatches(const QSqlDatabase &db, int userId, const QString &password);
};

} // namespace quendra
