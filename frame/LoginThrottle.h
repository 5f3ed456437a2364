#pragma once

#include <QSqlDatabase>
#include <QString>

namespace quendra {

// The brake on guessing: after three failed logins for one user name (or one
// master key) on one station, each further try must wait longer (1, 2, 4 … up
// to 30 seconds). Kept in the database (SIS_ITL), so a restart does not reset
// it; a master key is kept only as a digest, never as typed.
class LoginThrottle
{
public:
    enum class Credential { UserName, MasterKey };

    // Failures that pass without a wait; after them the waits begin.
    static constexpr int kFreeFailures = 3;
    static constexpr int kLongestWaitSeconds = 30;
    // A quiet hour forgets earlier failures.
    static constexpr qint64 kForgetAfterSeconds = 3600;

    // The wait that follows the given number of consecutive failures.
    static int waitAfter(int failures);
    // Seconds the next try must still wait; 0 when it may go ahead.
    static int secondsToWait(const QSqlDatabase &db, const QString &station, Credential kind,
                             const QString &value);
    static void recordFailure(const QSqlDatabase &db, const QString &station, Credential kind,
                              const QString &value);
    // A successful login starts the count again.
    static void clear(const QSqlDatabase &db, const QString &station, Credential kind,
                      const QString &value);
    // This workstation, as the throttle names it.
    static QString thisStation();
    // What a refused try is told while it must wait.
    static QString waitMessage(int seconds);
};

} // namespace quendra
