/*
 * Decides whether a supervisor credential authorises an action. decide runs the throttle check,
 * then the lookup, then the enabled test, then the group test, in that order. Each refusal shows
 * one message and returns nullopt. Only a lookup that finds no user records a failure, and it
 * writes the failure count and the log line in one transaction. Only a user who passes every test
 * clears the station's count for that credential.
 */
#include "SupervisorCheck.h"

#include "frame/Db.h"
#include "frame/Messages.h"
#include "frame/UserLog.h"

using namespace Qt::StringLiterals;

namespace quendra {

SupervisorCheck::SupervisorCheck(QWidget *parent, const QSqlDatabase &db, int actingUser,
                                 QString purpose, int highestGroup)
    : m_parent(parent), m_db(db), m_actingUser(actingUser), m_purpose(std::move(purpose)),
      m_highestGroup(highestGroup), m_station(LoginThrottle::thisStation())
{
}

QString SupervisorCheck::failureText(const QString &purpose)
{
    return u"Autorizacion de Supervisor rechazada: "_s + purpose;
}

std::optional<UserRow> SupervisorCheck::byPassword(const QString &userName, const QString &password)
{
    // The count is kept under the normalized name, while the lookup gets the name exactly as
    // typed.
    return decide(Credential::UserName, UserAccounts::normalizedName(userName),
                  [&] { return UserAccounts::byPassword(m_db, userName, password); });
}

std::optional<UserRow> SupervisorCheck::byMasterKey(const QString &masterKey)
{
    // Each guess is another key: the station's tries are counted together.
    return decide(Credential::MasterKey, u"*"_s,
                  [&] { return UserAccounts::byMasterKey(m_db, masterKey); });
}

std::optional<UserRow>
SupervisorCheck::decide(Credential kind, const QString &credential,
                        const std::function<std::optional<UserRow>()> &lookup)
{
    // A throttled attempt never reaches the lookup, so no guess is checked until the wait is over.
    if (throttled(kind, credential))
        return std::nullopt;
    std::optional<UserRow> user;
    try {
        user = lookup();
    } catch (const DbError &e) {
        Messages::error(m_parent, e.userText());
        return std::nullopt;
    }
    if (!user) {
        recordFailure(kind, credential);
        return std::nullopt;
    }
    // A right secret of a disabled or under-ranked user neither counts as a failure nor clears the
    // count.
    if (!user->enabled) {
        Messages::information(m_parent,
                              u"Este Usuario ha sido deshabilitado para usar el Sistema"_s);
        return std::nullopt;
    }
    // Lower numbers rank higher: with the default highest group 3, a group 2 user passes and a
    // group 4 user is refused.
    if (user->group > m_highestGroup) {
        Messages::warning(m_parent, u"El Usuario: "_s + user->userName +
                                        u", no tiene los privilegios suficientes para relizar "
                                        "esta accion"_s);
        return std::nullopt;
    }
    try {
        LoginThrottle::clear(m_db, m_station, kind, credential);
    } catch (const DbError &e) {
        Messages::error(m_parent, e.userText());
        return std::nullopt;
    }
    return user;
}

bool SupervisorCheck::throttled(Credential kind, const QString &credential)
{
    int seconds = 0;
    try {
        seconds = LoginThrottle::secondsToWait(m_db, m_station, kind, credential);
    } catch (const DbError &e) {
        Messages::error(m_parent, e.userText());
        // A failure to read the count is treated as throttled, so nothing is checked while the
        // count cannot be read.
        return true;
    }
    if (seconds <= 0)
        return false;
    Messages::information(m_parent, LoginThrottle::waitMessage(seconds));
    return true;
}

void SupervisorCheck::recordFailure(Credential kind, const QString &credential)
{
    try {
        // Both writes run in one transaction that is committed only after both succeed.
        Transaction transaction(m_db);
        LoginThrottle::recordFailure(m_db, m_station, kind, credential);
        registrar_bitacora(m_db, m_actingUser, failureText(m_purpose));
        transaction.commit();
    } catch (const DbError &e) {
        Messages::error(m_parent, e.userText());
        return;
    }
    // The "Incorrecto" message appears only after the failure has been committed.
    Messages::information(m_parent, u"Nombre de Usuario Y/O Contraseña Incorrecto"_s);
}

} // namespace quendra
