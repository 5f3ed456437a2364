#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace quendra {

// One running program as the other stations see it: a row of SIS_SES whose
// heartbeat the main window's session timer refreshes. A session is gone when
// it ended cleanly or its heartbeat is older than StaleSeconds by the database
// server's clock (stations' clocks need not agree); the working rows it owns
// may then be removed (WorkingRows).
class WorkingSession
{
public:
    static constexpr int BeatSeconds = 60;
    static constexpr int StaleSeconds = 300;

    // Registers the program's session, then removes the working rows of
    // sessions that are gone. Throws DbError.
    static std::shared_ptr<WorkingSession> begin(const QSqlDatabase &db, const QString &program);
    ~WorkingSession();
    WorkingSession(const WorkingSession &) = delete;
    WorkingSession &operator=(const WorkingSession &) = delete;

    qint64 id() const { return m_id; }
    // Called by every tick of the session timer; writes once a minute. A session
    // another station took for gone (the program stood still too long) is
    // registered again under the same id.
    void beat();
    // The program ends: its session is gone at once.
    void end();

    // The server's clock in whole seconds, as an SQL expression of this engine.
    static QString serverNowSql(const QSqlDatabase &db);

private:
    WorkingSession(const QSqlDatabase &db, qint64 id, const QString &program);

    QSqlDatabase m_db;
    qint64 m_id;
    QString m_program;
    QDateTime m_lastBeat;
    bool m_ended = false;
};

} // namespace quendra
