/*
 * Implements a lease lock on the single row of REX_LCK. take claims the row with a random token
 * through one conditional UPDATE, and creates the row on first use. renew pushes the expiry
 * forward while the token still matches, and release clears the row; the destructor calls release.
 * Moving hands the token over, so only one object releases a given lease.
 */
#include "ExportLock.h"

#include "frame/Db.h"
#include "frame/Secrets.h"
#include "frame/WorkingSession.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr int LockRow = 1;

bool claim(const QSqlDatabase &db, const QString &token)
{
    // Expiry is compared with the server's clock, so stations whose own clocks differ still agree
    // on when a lease has run out.
    const QString now = WorkingSession::serverNowSql(db);
    // The UPDATE touches the row only when it is free or expired; exactly one affected row means
    // the claim took.
    return runAffected(
               db,
               u"UPDATE REX_LCK SET TKN_LCK = ?, EQP_LCK = ?, EXP_LCK = "_s + now +
                   u" + ? WHERE ID_LCK = ? AND (TKN_LCK = '' OR EXP_LCK < "_s + now + u")"_s,
               {token, QSysInfo::machineHostName().left(64), ExportLock::LeaseSeconds, LockRow}) ==
           1;
}

} // namespace

ExportLock::ExportLock(const QSqlDatabase &db, const QString &token) : m_db(db), m_token(token) {}

ExportLock::ExportLock(ExportLock &&other) noexcept
    : m_db(other.m_db), m_token(std::exchange(other.m_token, QString()))
{
}

ExportLock::~ExportLock()
{
    try {
        release();
    } catch (const DbError &) {
        // The lease runs out by itself.
    }
}

std::optional<ExportLock> ExportLock::take(const QSqlDatabase &db, QString *holder)
{
    const QString token = Secrets::digest(Secrets::randomBytes(32));
    if (claim(db, token))
        return ExportLock(db, token);
    // A failed claim can mean a held lock or no row at all; only the second case inserts.
    if (!exists(db, u"SELECT 1 FROM REX_LCK WHERE ID_LCK = ?"_s, {LockRow})) {
        // The first export of the site creates the row; two at once both try.
        try {
            run(db,
                u"INSERT INTO REX_LCK (ID_LCK, TKN_LCK, EQP_LCK, EXP_LCK) VALUES (?, '', '', 0)"_s,
                {LockRow});
        } catch (const DbError &e) {
            // A duplicate key means another station created the row first, and the claim below
            // then competes as usual.
            if (e.cause() != DbError::Cause::Duplicate)
                throw;
        }
        if (claim(db, token))
            return ExportLock(db, token);
    }
    *holder = scalar(db, u"SELECT EQP_LCK FROM REX_LCK WHERE ID_LCK = ?"_s, {LockRow}).toString();
    return std::nullopt;
}

bool ExportLock::renew()
{
    // An empty token means the object was moved from or already released, so it has no lease to
    // renew.
    if (m_token.isEmpty())
        return false;
    if (runAffected(m_db,
                    u"UPDATE REX_LCK SET EXP_LCK = "_s + WorkingSession::serverNowSql(m_db) +
                        u" + ? WHERE ID_LCK = ? AND TKN_LCK = ?"_s,
                    {LeaseSeconds, LockRow, m_token}) == 1)
        return true;
    // MariaDB counts a row written with the value it had as unchanged.
    return exists(m_db, u"SELECT 1 FROM REX_LCK WHERE ID_LCK = ? AND TKN_LCK = ?"_s,
                  {LockRow, m_token});
}

void ExportLock::release()
{
    if (m_token.isEmpty())
        return;
    // The token is cleared before the UPDATE, so a release that throws is not tried again by the
    // destructor.
    const QString token = std::exchange(m_token, QString());
    run(m_db,
        u"UPDATE REX_LCK SET TKN_LCK = '', EQP_LCK = '', EXP_LCK = 0 "
        "WHERE ID_LCK = ? AND TKN_LCK = ?"_s,
        {LockRow, token});
}

} // namespace quendra
