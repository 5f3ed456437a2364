/*
 * Keeps one SIS_SES row per running program alive. begin() inserts it with start and heartbeat
 * times from the server's clock. beat() refreshes the heartbeat at most once per BeatSeconds and
 * writes the row again under the same id when no row was changed. end(), which the destructor also
 * runs, marks the row finished. m_lastBeat uses the local Clock only to pace writes; every stored
 * time comes from serverNowSql.
 */
#include "WorkingSession.h"

#include "Clock.h"
#include "Db.h"
#include "WorkingRows.h"

#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QString stationName()
{
    // Cut to 64 characters before it is bound into EQP_SES.
    return QSysInfo::machineHostName().left(64);
}

} // namespace

QString WorkingSession::serverNowSql(const QSqlDatabase &db)
{
    // SQLite has no UNIX_TIMESTAMP(), so it gets strftime('%s','now') cast to an integer; both
    // give whole seconds since the Unix epoch by the server's clock.
    return isSqlite(db) ? u"CAST(strftime('%s','now') AS INTEGER)"_s : u"UNIX_TIMESTAMP()"_s;
}

WorkingSession::WorkingSession(const QSqlDatabase &db, qint64 id, const QString &program)
    : m_db(db), m_id(id), m_program(program), m_lastBeat(Clock::now())
{
}

std::shared_ptr<WorkingSession> WorkingSession::begin(const QSqlDatabase &db,
                                                      const QString &program)
{
    const QString now = serverNowSql(db);
    // The program name is cut to 20 characters, the same cut beat() uses when it writes the row
    // again.
    const qint64 id = insertedId(run(db,
                                     u"INSERT INTO SIS_SES (PRG_SES, EQP_SES, INI_SES, HBT_SES, "
                                     u"FIN_SES) VALUES (?, ?, "_s +
                                         now + u", "_s + now + u", 0)"_s,
                                     {program.left(20), stationName()}));
    std::shared_ptr<WorkingSession> session(new WorkingSession(db, id, program));
    // Runs after the insert, so if it throws, the new session object is destroyed on the way out
    // and its destructor marks the row just inserted as ended.
    WorkingRows::removeAbandoned(db);
    return session;
}

WorkingSession::~WorkingSession()
{
    end();
}

void WorkingSession::beat()
{
    // After end() the timer never revives the row.
    if (m_ended)
        return;
    const QDateTime now = Clock::now();
    // abs() keeps a local clock set backwards from stalling the heartbeat: a last beat at 10:00:00
    // and a now of 9:58:30 give 90 seconds, which is enough to write.
    if (std::abs(m_lastBeat.secsTo(now)) < BeatSeconds)
        return;
    const QString serverNow = serverNowSql(m_db);
    try {
        // Zero means the row is missing, already marked ended (FIN_SES must be 0), or the value
        // did not change.
        if (runAffected(m_db,
                        u"UPDATE SIS_SES SET HBT_SES = "_s + serverNow +
                            u" WHERE ID_SES = ? AND FIN_SES = 0"_s,
                        {m_id}) == 0) {
            // Taken for gone (or an update that changed nothing, which MariaDB
            // counts as none): the row is written afresh under the same id.
            Transaction tx(m_db);
            // Deleting first clears any ended row still holding the id, so the insert with an
            // explicit ID_SES does not hit the key; the commit makes both steps land together.
            run(m_db, u"DELETE FROM SIS_SES WHERE ID_SES = ?"_s, {m_id});
            run(m_db,
                u"INSERT INTO SIS_SES (ID_SES, PRG_SES, EQP_SES, INI_SES, HBT_SES, FIN_SES) "
                u"VALUES (?, ?, ?, "_s +
                    serverNow + u", "_s + serverNow + u", 0)"_s,
                {m_id, m_program.left(20), stationName()});
            tx.commit();
        }
        // Set only after a successful write, so a failed try is repeated on the next tick rather
        // than a minute later.
        m_lastBeat = now;
    } catch (const DbError &) {
        // A busy or unreachable database: the next tick tries again.
    }
}

void WorkingSession::end()
{
    if (m_ended)
        return;
    // Set before the update, so a failed update is not tried again, not even by the destructor.
    m_ended = true;
    try {
        run(m_db, u"UPDATE SIS_SES SET FIN_SES = 1 WHERE ID_SES = ?"_s, {m_id});
    } catch (const std::exception &) {
        // Ending is a courtesy: a session that cannot say so goes stale instead.
    }
}

} // namespace quendra
