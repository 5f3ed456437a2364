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
// a row still in the legacy form is rewritten as a hash once it has matched.
class UserAccounts
{
public:
    // The first user (in id order) whose name and password match.
    static std::optional<UserRow> byPassword(const QSqlDatabase &db, const QString &userName,
                                             const QString &password);
    // The user who owns this master key, other than excludedId when given.
    static std::optional<UserRow> byMasterKey(const QSqlDatabase &db, const QString &masterKey,
                                              int excludedId = 0);
    static std::optional<UserRow> byId(const QSqlDatabase &db, int id);
    // True when the stored password of the user matches (an empty text never does,
    // unless the stored password is empty too).
    static bool passwordMatches(const QSqlDatabase &db, int userId, const QString &password);
};

} // namespace quendra
