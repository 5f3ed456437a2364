#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quendra {

// The launcher hands a started program a single-use, short-lived token through
// the environment, bound to the user id of its command line. Only its digest is
// stored, so a token read from the database cannot be replayed.
class LaunchToken
{
public:
    static constexpr const char *EnvironmentVariable = "QUENDRA_LAUNCH_TOKEN";
    static constexpr int LifetimeSeconds = 60;

    static QString issue(const QSqlDatabase &db, int userId);
    // Consumes the token: true once, for the user it was issued to, before it expires.
    static bool redeem(const QSqlDatabase &db, const QString &token, int userId);
};

} // namespace quendra
