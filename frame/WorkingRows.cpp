#include "WorkingRows.h"

#include "Db.h"
#include "Random.h"
#include "WorkingSession.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QString nameOf(const WorkingRows::Table &table)
{
    return QString::fromLatin1(table.name);
}

const WorkingRows::Table *findTable(const QString &name)
{
    for (const WorkingRows::Table &t : WorkingRows::tables()) {
        if (name == QLatin1StringView(t.name))
            return &t;
    }
    return nullptr;
}

// A claim whose session neither ended nor stopped beating is alive.
QString claimIsGone(const QSqlDatabase &db)
{
    return u"NOT EXISTS (SELECT 1 FROM SIS_SES WHERE SIS_SES.ID_SES = SIS_WRK.COD_SES "
           u"AND SIS_SES.FIN_SES = 0 AND SIS_SES.HBT_SES >= "_s +
           WorkingSession::serverNowSql(db) + u" - ?)"_s;
}

// Table and column names come from the fixed list above, never from the data.
QString rowsOf(const WorkingRows::Table &table)
{
    return u" FROM "_s + nameOf(table) + u" WHERE "_s + QLatin1StringView(table.keyColumn) +
           u" = ?"_s;
}

} // namespace

const std::vector<WorkingRows::Table> &WorkingRows::tables()
{
    static const std::vector<Table> all = {CountLines, AdjustmentLines, SubCustomers, OrderLines};
    return all;
}

int WorkingRows::claimNew(const QSqlDatabase &db, qint64 sessionId, const Table &table)
{
    constexpr int attempts = 8;
    for (int attempt = 1;; ++attempt) {
        const int id = Random::workingId();
        if (sessionId == 0)
            return id;
        // Rows left under this id by a program older than the claims would mix in.
        if (exists(db, u"SELECT 1"_s + rowsOf(table), {id}) && attempt < attempts)
            continue;
        try {
            run(db,
                u"INSERT INTO SIS_WRK (TBL_WRK, COD_WRK, COD_SES, INI_WRK) VALUES (?, ?, ?, "_s +
                    WorkingSession::serverNowSql(db) + u")"_s,
                {nameOf(table), id, sessionId});
            return id;
        } catch (const DbError &e) {
            if (e.cause() != DbError::Cause::Duplicate || attempt >= attempts)
                throw;
        }
    }
}

void WorkingRows::hold(const QSqlDatabase &db, qint64 sessionId, const Table &table, int workingId)
{
    if (sessionId == 0)
        return;
    Transaction tx(db);
    run(db, u"DELETE FROM SIS_WRK WHERE TBL_WRK = ? AND COD_WRK = ?"_s, {nameOf(table), workingId});
    run(db,
        u"INSERT INTO SIS_WRK (TBL_WRK, COD_WRK, COD_SES, INI_WRK) VALUES (?, ?, ?, "_s +
            WorkingSession::serverNowSql(db) + u")"_s,
        {nameOf(table), workingId, sessionId});
    tx.commit();
}

void WorkingRows::release(const QSqlDatabase &db, const Table &table, int workingId)
{
    run(db, u"DELETE FROM SIS_WRK WHERE TBL_WRK = ? AND COD_WRK = ?"_s, {nameOf(table), workingId});
}

bool WorkingRows::isClaimed(const QSqlDatabase &db, const Table &table, int workingId)
{
    return exists(db, u"SELECT 1 FROM SIS_WRK WHERE TBL_WRK = ? AND COD_WRK = ?"_s,
                  {nameOf(table), workingId});
}

int WorkingRows::removeAbandoned(const QSqlDatabase &db)
{
    const QString gone = claimIsGone(db);
    QList<QPair<QString, int>> abandoned;
    {
        QSqlQuery q = run(db, u"SELECT TBL_WRK, COD_WRK FROM SIS_WRK WHERE "_s + gone,
                          {WorkingSession::StaleSeconds});
        while (q.next())
            abandoned.append({q.value(0).toString(), q.value(1).toInt()});
    }
    int cleared = 0;
    for (const auto &[name, workingId] : abandoned) {
        Transaction tx(db);
        // The claim is taken back by one conditional statement: of two stations
        // cleaning up at once only one goes on, and a session that beat again
        // meanwhile keeps its rows.
        if (runAffected(db, u"DELETE FROM SIS_WRK WHERE TBL_WRK = ? AND COD_WRK = ? AND "_s + gone,
                        {name, workingId, WorkingSession::StaleSeconds}) != 1)
            continue;
        if (name == QLatin1StringView(OpenAccounts.name)) {
            run(db, u"UPDATE DAT_FAC2 SET EST_FAC = 'PR' WHERE ID_FAC = ? AND EST_FAC = 'TB'"_s,
                {workingId});
        } else if (const Table *table = findTable(name); table && workingId < 0) {
            // Only negative ids are working ids; a stored row is never reached.
            run(db, u"DELETE"_s + rowsOf(*table), {workingId});
        }
        tx.commit();
        ++cleared;
    }
    run(db,
        u"DELETE FROM SIS_SES WHERE (FIN_SES = 1 OR HBT_SES < "_s +
            WorkingSession::serverNowSql(db) +
            u" - ?) AND NOT EXISTS (SELECT 1 FROM SIS_WRK WHERE SIS_WRK.COD_SES = "
            u"SIS_SES.ID_SES)"_s,
        {WorkingSession::StaleSeconds});
    return cleared;
}

} // namespace quendra
