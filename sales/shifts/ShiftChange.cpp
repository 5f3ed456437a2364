/*
 * Carries out a shift change. apply first runs the cash count check, the chosen-shift check and
 * the credential checks. It then opens both databases in transactions and reads the count again
 * before writing. checkCredentials returns a Result whose Changed outcome carries the authorising
 * user, and apply returns that same Result when the change goes through. The throttle is keyed by
 * this station and the typed user name, so failures on one station do not count against another.
 */
#include "ShiftChange.h"

#include "frame/Db.h"
#include "frame/LoginThrottle.h"
#include "frame/ShiftLock.h"
#include "frame/UserAccounts.h"
#include "frame/UserLog.h"
#include "session/CashCountGuard.h"
#include "session/ShiftContext.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The register whose shift the parameters publish for the others.
constexpr int MainRegister = 1;

constexpr auto ByName = LoginThrottle::Credential::UserName;

} // namespace

const QString ShiftChange::LogText = u"Cambio de Turno"_s;
const QString ShiftChange::FailedLogText = u"Intento de Cambio de Turno fallido"_s;

ShiftChange::ShiftChange(const QSqlDatabase &shared, const QSqlDatabase &local, QString station)
    : m_shared(shared), m_local(local), m_station(std::move(station))
{
}

QString ShiftChange::choicesSql() const
{
    return u"SELECT ID_TRN, NOM_TRN FROM DAT_TRN WHERE ID_TRN <> ? ORDER BY ID_TRN"_s;
}

int ShiftChange::currentShift() const
{
    return ShiftContext::ofWorkstation(m_local).shift;
}

bool ShiftChange::counted()
{
    return CashCountGuard::countSaved(m_shared, ShiftContext::ofWorkstation(m_local));
}

ShiftChange::Result ShiftChange::apply(const Request &request)
{
    if (!counted())
        return {Outcome::NotCounted};
    // The dialog sends zero when no row is chosen, and the current shift is never among its
    // choices, so either value leaves nothing to change to.
    if (request.shift == 0 || request.shift == currentShift())
        return {Outcome::NoShiftChosen};
    const Result checked = checkCredentials(request);
    if (checked.outcome != Outcome::Changed)
        return checked;
    Transaction local(m_local);
    // Read again under the locks: another station may have voided the count.
    const ShiftContext current = ShiftContext::ofWorkstation(m_local);
    Transaction shared(m_shared);
    queueOnShift(m_shared, current.shift);
    if (!CashCountGuard::countSaved(m_shared, current))
        return {Outcome::NotCounted};
    run(m_local, u"UPDATE DAT_LPM SET COD_TRN = ?, FCH_TRN = ?"_s, {request.shift, request.today});
    if (current.cashRegister == MainRegister)
        run(m_shared, u"UPDATE DAT_PMT SET COD_TRN = ?, FCH_TRN = ?"_s,
            {request.shift, request.today});
    // The log entry goes into the same shared transaction as the change, under the user who
    // authorised it.
    registrar_bitacora(m_shared, checked.authorisedBy, LogText);
    shared.commit();
    local.commit();
    return checked;
}

ShiftChange::Result ShiftChange::checkCredentials(const Request &request)
{
    if (request.userName.isEmpty())
        return {Outcome::NoUserName};
    if (request.password.isEmpty())
        return {Outcome::NoPassword};
    // A positive wait ends the check before the password is looked up, so a throttled name is not
    // tried and no further failure is counted.
    if (const int wait =
            LoginThrottle::secondsToWait(m_shared, m_station, ByName, request.userName);
        wait > 0)
        return {Outcome::Throttled, wait};
    const std::optional<UserRow> user =
        UserAccounts::byPassword(m_shared, request.userName, request.password);
    if (!user) {
        // The failure count and its log entry are committed together in their own transaction,
        // even though the change itself is refused.
        Transaction tx(m_shared);
        LoginThrottle::recordFailure(m_shared, m_station, ByName, request.userName);
        // Under the user the name belongs to, if any.
        registrar_bitacora(m_shared,
                           UserAccounts::holdersOfName(m_shared, request.userName).value(0, 0),
                           FailedLogText);
        tx.commit();
        return {Outcome::WrongCredentials};
    }
    // Reached with the right password only, so it reveals no user name.
    if (!user->enabled)
        return {Outcome::UserDisabled};
    // Only a correct password on an enabled account clears the failures counted for this name; a
    // disabled account leaves them as they are.
    LoginThrottle::clear(m_shared, m_station, ByName, request.userName);
    return {Outcome::Changed, 0, user->id};
}

} // namespace quendra
