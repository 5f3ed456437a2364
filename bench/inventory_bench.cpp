// Times the stock figures over a large generated history, on SQLite and, when
// a test server is configured, on MariaDB: starting a count of every listed
// product, the stock of one product, and what the stock summary's triggers add
// to an invoice closing. Each stands beside its raw-SQL floor and beside the
// recomputation from the raw history (StockHistory, how stock was read before
// the summary). Sizes: QUENDRA_BENCH_PRODUCTS (1000), QUENDRA_BENCH_INVOICES
// (1500000), QUENDRA_BENCH_LINES (10000000), QUENDRA_BENCH_DAYS (1826).
// QUENDRA_BENCH_SQLITE_FILE and QUENDRA_BENCH_MARIADB_DB keep the generated
// history for later runs; QUENDRA_BENCH_ENGINES=sqlite (or mariadb) runs one engine.
#include "InventoryHistory.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "inventory/stock/StockHistory.h"
#include "inventory/stock/StockQuery.h"
#include "schema/Initializer.h"
#include "schema/StockSummary.h"
#include "schema/StockTriggers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Falls back when the variable is unset, is not a number, or is zero or negative: "abc" and "-5"
// both give the fallback.
int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// The best of `rounds` runs of `once`, in milliseconds; `after` (untimed)
// undoes what it wrote.
double bestOf(int rounds, const std::function<void()> &once,
              const std::function<void()> &after = {})
{
    // A value of -1 means no round has run yet; the first time is taken as it is and later ones by
    // minimum. With zero rounds the result stays -1.
    double best = -1;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        once();
        // Only once() is timed; after() runs once the time has been read.
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
        if (after)
            after();
    }
    return best;
}

// The statement prepared, bound and run by the driver alone, its rows read.
void bare(const QSqlDatabase &db, const StockStatement &statement)
{
    // Forward-only lets the driver read each row once without caching. A failure is printed and
    // not thrown, so the timing goes on, and every row is fetched so that reading the rows counts
    // too.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(statement.sql);
    for (const QVariant &v : statement.binds)
        q.addBindValue(v);
    if (!q.exec())
        std::printf("bare statement failed: %s\n", qPrintable(q.lastError().text()));
    while (q.next()) {
    }
}

// SQLite takes EXPLAIN QUERY PLAN and MariaDB takes EXPLAIN; each plan row is printed with its
// columns joined by " | ".
void showPlan(const QSqlDatabase &db, const StockStatement &statement)
{
    const QString explain = isSqlite(db) ? u"EXPLAIN QUERY PLAN "_s : u"EXPLAIN "_s;
    QSqlQuery q = run(db, explain + statement.sql, statement.binds);
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        std::printf("    plan: %s\n", qPrintable(cells.join(u" | "_s)));
    }
}

// Count id -1 is a scratch count, so one DELETE removes whatever a round inserted. The clear step
// runs after each round, so every round inserts into an empty count.
void timeCountStart(const QSqlDatabase &db, const char *engine, const QDate &day)
{
    showPlan(db, StockQuery::stockStatement(day, StockProducts::Listed));
    // Run once without timing, only to report how many lines a count starts with.
    const int lines = StockQuery::insertCountLines(db, -1, 1, day);
    run(db, u"DELETE FROM ICT_DTA WHERE COD_ICT = -1"_s);
    std::printf("%-8s a count starts with %d lines\n", engine, lines);
    const auto clear = [&db] { run(db, u"DELETE FROM ICT_DTA WHERE COD_ICT = -1"_s); };

    say(engine, u"start a count (StockQuery::insertCountLines), best of 5"_s,
        bestOf(
            5, [&] { StockQuery::insertCountLines(db, -1, 1, day); }, clear));
    say(engine, u"  the same INSERT ... SELECT, bare QSqlQuery"_s,
        bestOf(
            5, [&] { bare(db, StockQuery::countLinesStatement(-1, 1, day)); }, clear));
    say(engine, u"  its stock SELECT alone, every row read"_s,
        bestOf(5, [&] { bare(db, StockQuery::stockStatement(day, StockProducts::Listed)); }));
    // The same columns taken straight from DAT_PDT, with the opening balance and zero movements
    // and no stock computed; the gap to the full call is what computing the stock costs.
    const StockStatement floor{
        u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT, CDR_ICT,"
        " COD_USR1, COD_USR2, COD_EDM) SELECT -1, ID_PDT, BLI_PDT, 0, 0, 0, 0, 1, 0, 0"
        " FROM DAT_PDT WHERE APL_PDT = 1"_s,
        {}};
    say(engine, u"  floor: the lines inserted with no stock computed"_s,
        bestOf(
            5, [&] { bare(db, floor); }, clear));
    // Only two rounds, because the recomputation from the raw history is the slowest of these.
    say(engine, u"  before the summary: recomputed from the history (StockHistory)"_s,
        bestOf(
            2, [&] { bare(db, StockHistory::countLinesStatement(-1, 1, day)); }, clear));
}

// Products are picked by stepping 37 through MIN(ID_PDT) to MIN + COUNT − 1; with 1000 products
// from 1, rounds 0, 1, 27 and 28 pick 1, 38, 1000 and 37. Every pick is an existing product only
// when the keys have no gaps. A mean is used rather than a best, so one call's cache luck does not
// decide the result.
void timeOneProduct(const QSqlDatabase &db, const char *engine, const QDate &day)
{
    const int first = scalar(db, u"SELECT MIN(ID_PDT) FROM DAT_PDT"_s).toInt();
    const int products = scalar(db, u"SELECT COUNT(*) FROM DAT_PDT"_s).toInt();
    showPlan(db, StockQuery::stockStatement(day, StockProducts::One, first));
    // One timer spans all n calls, and its time is divided by n.
    const auto mean = [&](int n, const std::function<void(int)> &once) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < n; ++i)
            once(first + (i * 37) % products);
        return double(timer.nsecsElapsed()) / 1e6 / n;
    };
    say(engine, u"stock of one product (StockQuery::stockOf), mean of 500"_s,
        mean(500, [&](int p) { StockQuery::stockOf(db, p, day); }));
    say(engine, u"  floor: its opening balance alone by key"_s, mean(500, [&](int p) {
            bare(db, {u"SELECT ID_PDT, BLI_PDT FROM DAT_PDT WHERE ID_PDT = ?"_s, {p}});
        }));
    say(engine, u"  before the summary: recomputed from the history, mean of 20"_s,
        mean(20, [&](int p) { StockHistory::stockOf(db, p, day); }));
}

// An invoice closing as the sales program writes it: the header, the
// account's working lines (seven, taken while the order was open) copied in
// one statement, the working lines dropped; one transaction. Returns the mean
// per closing; the working lines are written outside the timing.
double closings(const QSqlDatabase &db, const QDate &day, int n, QList<int> *ids)
{
    // The same spread of products as in timeOneProduct, taken from the key range.
    const int first = scalar(db, u"SELECT MIN(ID_PDT) FROM DAT_PDT"_s).toInt();
    const int products = scalar(db, u"SELECT COUNT(*) FROM DAT_PDT"_s).toInt();
    qint64 total = 0;
    QElapsedTimer timer;
    for (int i = 0; i < n; ++i) {
        // Working ids run -1000, -1001 and so on, one per closing, below any key that DAT_FAC
        // hands out.
        const int working = -1000 - i;
        // With 1000 products, closing 0 takes offsets 0, 13, 26 … 78, and the quantities cycle 1,
        // 2, 3, 1, 2, 3, 1.
        for (int line = 0; line < 7; ++line)
            run(db, u"INSERT INTO FAC_DTA12 (COD_FAC, COD_PDT, CTD_FAC) VALUES (?, ?, ?)"_s,
                {working, first + (i * 7 + line * 13) % products, 1 + line % 3});
        // The timer is restarted after the working lines are written, so only the transaction adds
        // to `total`.
        timer.start();
        Transaction tx(db);
        const int id = int(insertedId(run(db,
                                          u"INSERT INTO DAT_FAC (FCH_FAC, COD_TRN, COD_CJA,"
                                          " EST_FAC) VALUES (?, 1, 1, 'FC')"_s,
                                          {day})));
        run(db,
            u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, CTD_FAC) SELECT ?, COD_PDT, CTD_FAC"
            " FROM FAC_DTA12 WHERE COD_FAC = ? ORDER BY COD_PDT"_s,
            {id, working});
        // The working lines are dropped in the same transaction, so they are written and removed
        // as in a closing.
        run(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {working});
        tx.commit();
        total += timer.nsecsElapsed();
        *ids << id;
    }
    return double(total) / 1e6 / n;
}

// Lines before headers, all in one transaction.
void removeClosings(const QSqlDatabase &db, const QList<int> &ids)
{
    Transaction tx(db);
    for (int id : ids) {
        run(db, u"DELETE FROM FAC_DTA WHERE COD_FAC = ?"_s, {id});
        run(db, u"DELETE FROM DAT_FAC WHERE ID_FAC = ?"_s, {id});
    }
    tx.commit();
}

// Fifty untimed closings warm the caches first. Each of the three rounds first measures with the
// triggers dropped and then with them created again; the best of each setting is kept, and the
// difference between them is reported as the cost of the summary.
void timeClosing(const QSqlDatabase &db, const char *engine, const QDate &day)
{
    constexpr int N = 500;
    QList<int> ids;
    closings(db, day, 50, &ids); // warm up
    removeClosings(db, ids);
    double best[2] = {-1, -1};
    for (int round = 0; round < 3; ++round) {
        for (const bool summary : {false, true}) {
            if (!summary) {
                // Drops the triggers that keep the summary; the closings below then write only the
                // invoice tables.
                for (const QString &sql : schema::StockTriggers(engineOf(db)).drop())
                    run(db, sql);
            }
            ids.clear();
            const double ms = closings(db, day, N, &ids);
            // The removal runs before the triggers come back, so the closings written without them
            // are also deleted without them.
            removeClosings(db, ids);
            // Recreated right after the pass without them, so the pass with them and every later
            // timing run with the summary maintained.
            if (!summary)
                schema::StockSummary::createTriggers(db);
            double &b = best[summary ? 1 : 0];
            b = b < 0 ? ms : std::min(b, ms);
        }
    }
    say(engine, u"invoice closing (header, 7 lines copied), summary kept"_s, best[1]);
    say(engine, u"  floor: the same closing without the summary's triggers"_s, best[0]);
    say(engine, u"  added by the summary per closing"_s, best[1] - best[0]);
}

void timeCheck(const QSqlDatabase &db, const char *engine)
{
    QElapsedTimer timer;
    timer.start();
    // The number of differences goes into the label; timer.elapsed() is in whole milliseconds.
    const qsizetype differences = schema::StockSummary::differences(db).size();
    say(engine, u"check the whole summary against the history (%1 differences)"_s.arg(differences),
        double(timer.elapsed()));
}

// `generated` true means the database already holds a history, so the schema step and generation
// are skipped.
void runOn(const QSqlDatabase &db, const char *engine, const InventoryHistory &history,
           bool generated)
{
    if (!generated) {
        schema::initialize(db, {false, u"bench-clave"_s});
        history.generate(db, engine);
    }
    std::printf("%-8s history: %lld invoices, %lld invoice lines, %lld summary rows\n", engine,
                scalar(db, u"SELECT COUNT(*) FROM DAT_FAC"_s).toLongLong(),
                scalar(db, u"SELECT COUNT(*) FROM FAC_DTA"_s).toLongLong(),
                scalar(db, u"SELECT COUNT(*) FROM PDT_MOV"_s).toLongLong());
    timeCountStart(db, engine, history.last);
    // The last day of a month reads the most day rows.
    timeCountStart(db, engine, QDate(history.last.year(), history.last.month(), 1).addDays(-1));
    timeOneProduct(db, engine, history.last);
    timeClosing(db, engine, history.last);
    // The highest count id; the scratch count -1 has already been cleared.
    const int lastCount = scalar(db, u"SELECT MAX(ID_ICT) FROM DAT_ICT"_s).toInt();
    say(engine, u"short products of the last count"_s,
        bestOf(3, [&] { StockQuery::shortProducts(db, lastCount); }));
    timeCheck(db, engine);
}

// An empty variable runs every engine; otherwise only the engine whose name matches it exactly.
bool wanted(const char *engine)
{
    const QString only = qEnvironmentVariable("QUENDRA_BENCH_ENGINES");
    return only.isEmpty() || only == QLatin1StringView(engine);
}

// A port of 0, which also covers an unset or non-numeric variable, skips MariaDB. A kept name is
// used as it stands; otherwise a name is made from the first 12 characters of a new UUID, and that
// database is dropped at the end.
void benchMariaDb(const InventoryHistory &history)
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
    const QString kept = qEnvironmentVariable("QUENDRA_BENCH_MARIADB_DB");
    // The pattern allows a lower-case letter followed by up to 40 lower-case letters, digits or
    // underscores, since the name is joined straight into CREATE and DROP.
    if (!kept.isEmpty() &&
        !QRegularExpression(u"^[a-z][a-z0-9_]{0,40}$"_s).match(kept).hasMatch()) {
        std::printf("mariadb  QUENDRA_BENCH_MARIADB_DB must be a plain lower-case name\n");
        return;
    }
    const QString name = kept.isEmpty()
                             ? u"bench_inv_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12)
                             : kept;
    bool reuse = false;
    {
        // A connection with no database selected, used to check for and create the benchmark
        // database; its name keeps it registered after this block, so the DROP below can reach it
        // again.
        QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"bench_server"_s);
        server.setHostName(settings.host);
        server.setPort(settings.port);
        server.setUserName(settings.user);
        server.setPassword(settings.password);
        if (!server.open()) {
            std::printf("mariadb  unreachable: %s\n", qPrintable(server.lastError().text()));
            return;
        }
        reuse = exists(server,
                       u"SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA"
                       " WHERE SCHEMA_NAME = ?"_s,
                       {name});
        // The database is reused only when it already existed; one that is created here is
        // generated into.
        if (!reuse)
            run(server, u"CREATE DATABASE "_s + name); // checked above
    }
    // A DbError is printed rather than passed on, so a temporary database is still dropped
    // afterwards.
    try {
        QSqlDatabase db = openSharedDatabase(u"bench_mariadb"_s, settings, QString(), name);
        runOn(db, "mariadb", history, reuse);
    } catch (const DbError &e) {
        std::printf("mariadb  failed: %s\n%s\n", qPrintable(e.userText()),
                    qPrintable(e.statement()));
    }
    if (kept.isEmpty())
        run(QSqlDatabase::database(u"bench_server"_s), u"DROP DATABASE "_s + name);
}

} // namespace

// Each size comes from its variable when that holds a positive number and from InventoryHistory's
// defaults otherwise.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    InventoryHistory history;
    history.products = envInt("QUENDRA_BENCH_PRODUCTS", history.products);
    history.invoices = envInt("QUENDRA_BENCH_INVOICES", int(history.invoices));
    history.lines = envInt("QUENDRA_BENCH_LINES", int(history.lines));
    history.days = envInt("QUENDRA_BENCH_DAYS", history.days);
    std::printf("inventory bench: %d products, %lld invoices, %lld invoice lines over %d days\n",
                history.products, static_cast<long long>(history.invoices),
                static_cast<long long>(history.lines), history.days);

    if (wanted("sqlite")) {
        // Without a kept file, the database lives in a temporary directory that is removed when
        // this block ends.
        QTemporaryDir dir;
        const QString kept = qEnvironmentVariable("QUENDRA_BENCH_SQLITE_FILE");
        const QString path = kept.isEmpty() ? dir.filePath(u"bench.db"_s) : kept;
        // A kept path that does not exist yet is generated into and then stays for later runs.
        const bool reuse = !kept.isEmpty() && QFileInfo::exists(kept);
        try {
            QSqlDatabase db = openSqliteFile(u"bench_sqlite"_s, path, false);
            runOn(db, "sqlite", history, reuse);
        } catch (const DbError &e) {
            std::printf("sqlite   failed: %s\n%s\n", qPrintable(e.userText()),
                        qPrintable(e.statement()));
        }
    }
    if (wanted("mariadb"))
        benchMariaDb(history);
    return 0;
}
