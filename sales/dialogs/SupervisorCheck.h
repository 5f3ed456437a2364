#pragma once

#include "frame/LoginThrottle.h"
#include "frame/UserAccounts.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace quendra {

// Who authorises a discount or an unlock: an enabled user of group 3 or lower,
// named with his password or by his master key alone. Every refusal is told
// with its one message; a wrong secret is also logged under the user at the
// station and counted against further guesses from it (per user name, and
// for master keys per station).
class SupervisorCheck
{
public:
    static constexpr int HighestGroup = 3;

    // `purpose` names what was asked for in the log of a wrong secret; a
    // check that only a lower group may pass names its highest group.
    SupervisorCheck(QWidget *parent, const QSqlDatabase &db, int actingUser, QString purpose,
                    int highestGroup = HighestGroup);

    std::optional<UserRow> byPassword(const QString &userName, const QString &password);
    std::optional<UserRow> byMasterKey(const QString &masterKey);

    // What the log says when a wrong secret was typed.
    static QString failureText(const QString &purpose);

private:
    using Credential = LoginThrottle::Credential;
    std::optional<UserRow> decide(Credential kind, const QString &credential,
                                  const std::function<std::optional<UserRow>()> &lookup);
    bool throttled(Credential kind, const QString &credential);
    void recordFailure(Credential kind, const QString &credential);

    QWidget *m_parent;
    QSqlDatabase m_db;
    int m_actingUser;
    QString m_purpose;
    int m_highestGroup;
    QString m_station;
};

} // namespace quendra
