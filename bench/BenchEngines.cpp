/*
 * Helpers shared by the history benchmarks: reading positive integers from the environment, timing
 * a callback as the best of several rounds, running a statement through the driver alone, and
 * printing a statement's plan. forEachBenchEngine picks engines from QUENDRA_BENCH_ENGINES and
 * opens or creates the SQLite file or MariaDB database. It then hands the body the connection, the
 * engine name and whether the database already existed. A DbError thrown inside the body is
 * printed rather than propagated.
 */
#include "BenchEngines.h"

#include "frame/Connection.h"
#include "frame/Db.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;

int benchEnvInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    // Unset, unparsable, zero and negative values all give `fallback`; "0", "-5" and "abc" each
    // return it.
    return ok && v > 0 ? v : fallback;
}

double bestOf(int rounds, const std::function<void()> &once, const std::function<void()> &after)
{
    // -1 means no round has run yet; with rounds <= 0 the loop never runs and -1 is returned.
    double best = -1;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        once();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
        // `after` runs outside the timed span, after every round including the last one.
        if (after)
            after();
    }
    return best;
}

void runBare(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    // A failed exec is printed, not thrown, so the benchmark keeps going; the loop below then
    // reads no rows.
    if (!q.exec())
        std::printf("bare statement failed: %s\n", qPrintable(q.lastError().text()));
    while (q.next()) {
    }
}

void showPlan(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    // SQLite reports a readable plan only through EXPLAIN QUERY PLAN, while MariaDB takes plain
    // EXPLAIN.
    const QString explain = isSqlite(db) ? u"EXPLAIN QUERY PLAN "_s : u"EXPLAIN "_s;
    QSqlQuery q = run(db, explain + sql, binds);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        std::printf("    plan: %s\n", qPrintable(cells.join(u" | "_s)));
    }
}

namespace {

using Body = std::function<void(const QSqlDatabase &db, const char *engine, bool reused)>;

bool wanted(const char *engine)
{
    const QString only = qEnvironmentVariable("QUENDRA_BENCH_ENGINES");
    // Only one engine can be picked this way, because the variable must equal an engine name
    // exactly; an empty or unset variable runs both.
    return only.isEmpty() || only == QLatin1StringView(engine);
}

void onSqlite(const Body &body)
{
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("QUENDRA_BENCH_SQLITE_FILE");
    const QString path = kept.isEmpty() ? dir.filePath(u"bench.db"_s) : kept;
    // The temporary directory is removed when this function returns, so an unkept file lives only
    // as long as the body runs. `reused` is true only when a kept file already existed.
    const bool reused = !kept.isEmpty() && QFileInfo::exists(kept);
    try {
        body(openSqliteFile(u"bench_sqlite"_s, path, false), "sqlite", reused);
    } catch (const DbError &e) {
        std::printf("sqlite   failed: %s\n%s\n", qPrintable(e.userText()),
                    qPrintable(e.statement()));
    }
}

void onMariaDb(const QString &prefix, const Body &body)
{
    const int port = qEnvironmentVariableIntValue("QUENDRA_TEST_MARIADB_PORT");
    if (port == 0) {
        std::printf("mariadb  skipped (QUENDRA_TEST_MARIADB_PORT unset)\n");
        return;
    }
    InstallSettings settings;
    settings.driver = u"mariadb"_s;
    settings.host = qEnvironmentVariable("QUENDRA_TEST_MARIADB_HOST", u"127.0.0.1"_s);
    settings.port = port;
    settings.user = qEnvironmentVariable("QUENDRA_TEST_MARIADB_USER", u"usuarios"_s);
    settings.password = qEnvironmentVariable("QUENDRA_TEST_MARIADB_PASSWORD", u"wxyz.8675"_s);
    // A database name cannot be bound, so only plain names pass.
    const QRegularExpression plain(u"^[a-z][a-z0-9_]{0,40}$"_s);
    const QString kept = qEnvironmentVariable("QUENDRA_BENCH_MARIADB_DB");
    // Without a kept name, the name is the prefix plus the first 12 hex digits of a random UUID,
    // and it must still fit the pattern. For example, a 10-character lower-case prefix gives 22
    // characters, within the 41 the pattern allows.
    const QString name =
        kept.isEmpty() ? prefix + QUuid::createUuid().toString(QUuid::Id128).left(12) : kept;
    if (!plain.match(name).hasMatch()) {
        std::printf("mariadb  the database name must be a plain lower-case name\n");
        return;
    }
    QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"bench_server"_s);
    server.setHostName(settings.host);
    server.setPort(settings.port);
    server.setUserName(settings.user);
    server.setPassword(settings.password);
    if (!server.open()) {
        std::printf("mariadb  unreachable: %s\n", qPrintable(server.lastError().text()));
        return;
    }
    try {
        const bool reused = exists(server,
                                   u"SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA"
                                   " WHERE SCHEMA_NAME = ?"_s,
                                   {name});
        if (!reused)
            run(server, u"CREATE DATABASE "_s + name); // checked above
        body(openSharedDatabase(u"bench_mariadb"_s, settings, QString(), name), "mariadb", reused);
    } catch (const DbError &e) {
        std::printf("mariadb  failed: %s\n%s\n", qPrintable(e.userText()),
                    qPrintable(e.statement()));
    }
    // A throwaway database is dropped even when the body failed; a kept one stays for later runs.
    if (kept.isEmpty())
        QSqlQuery(server).exec(u"DROP DATABASE "_s + name);
}

} // namespace

void forEachBenchEngine(const QString &prefix, const Body &body)
{
    if (wanted("sqlite"))
        onSqlite(body);
    if (wanted("mariadb"))
        onMariaDb(prefix, body);
}
