// Creating a receipt sequence of 10,000 numbers (its row, the clash check
// against the numbers already stored and its numbers, in one transaction) on
// a table already holding QUENDRA_BENCH_STORED_NUMBERS (200,000) numbers;
// beside it the raw-SQL floor: the same 10,000 rows written by multi-row
// INSERTs of 100 and of 1,000 rows in one transaction, with no checks.
#include "frame/Connection.h"
#include "frame/Db.h"
#include "receipts/SequenceStore.h"
#include "schema/Initializer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Numbers in each timed sequence and rows in each raw-SQL batch.
constexpr int Quantity = 10000;
// Timed runs per figure; the median of these is printed.
constexpr int Runs = 5;

// Takes the vector by value, so sorting leaves the caller's order alone; for an even size it picks
// the upper middle value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall time of one call in milliseconds, with nanosecond resolution.
double timed(const std::function<void()> &once)
{
    QElapsedTimer t;
    t.start();
    once();
    return double(t.nsecsElapsed()) / 1e6;
}

// Series numbers B01 + serial, `count` of them from `first`, `perStatement` a statement.
void insertRaw(const QSqlDatabase &db, qint64 sequenceId, qint64 first, int count, int perStatement)
{
    // Writes `count` rows in statements of at most `perStatement` rows; the last statement takes
    // the remainder. With count 250 and perStatement 100 the statements hold 100, 100 and 50 rows,
    // and first 42 makes the first number B0100000042.
    for (int done = 0; done < count; done += perStatement) {
        const int rows = std::min(perStatement, count - done);
        QStringList values;
        QVariantList binds;
        for (int i = 0; i < rows; ++i) {
            values << u"(?, ?, 0, 0)"_s;
            // Binds follow the placeholders row by row: the sequence ID, then its number.
            binds << sequenceId << u"B01%1"_s.arg(first + done + i, 8, 10, QChar(u'0'));
        }
        run(db,
            u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES "_s +
                values.join(u", "_s),
            binds);
    }
}

void benchOn(const QSqlDatabase &db, const char *engine)
{
    // Each engine starts from a fresh schema.
    schema::initialize(db, {.demo = false, .adminPassword = u"clave-de-bench"_s});
    // Unset, non-numeric or non-positive values give 200,000 stored numbers.
    const int stored = qEnvironmentVariableIntValue("QUENDRA_BENCH_STORED_NUMBERS") > 0
                           ? qEnvironmentVariableIntValue("QUENDRA_BENCH_STORED_NUMBERS")
                           : 200000;
    {
        // Seeds sequence 1 and its `stored` numbers in one transaction, 1000 rows a statement,
        // before any timing.
        Transaction transaction(db);
        run(db,
            u"INSERT INTO DAT_NCF (ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, "
            "COD_EDM) VALUES (1, 'B0100000001', 2, ?, 0, 0, 0)"_s,
            {stored});
        insertRaw(db, 1, 1, stored, 1000);
        transaction.commit();
    }
    std::vector<double> created, floor100, floor1000;
    // Numbering continues past the stored ones, and every created sequence and raw batch moves
    // `next` on by Quantity, so no run reuses a number already in the table.
    qint64 next = stored + 1;
    for (int i = 0; i < Runs; ++i) {
        const SequenceDraft draft{.start = u"B01%1"_s.arg(next, 8, 10, QChar(u'0')),
                                  .quantity = Quantity,
                                  .minimum = 10,
                                  .receiptType = 2};
        next += Quantity;
        // Times the whole create call, including the clash check against the stored numbers.
        created.push_back(timed([&] { SequenceStore::create(db, draft, 1); }));
        // Each raw floor writes the same number of rows under sequence ID 999 in its own
        // transaction, with no clash check.
        for (auto [rows, times] : {std::pair{100, &floor100}, std::pair{1000, &floor1000}}) {
            times->push_back(timed([&] {
                Transaction transaction(db);
                insertRaw(db, 999, next, Quantity, rows);
                transaction.commit();
            }));
            next += Quantity;
        }
    }
    std::printf("%-8s sequence of %d numbers over %d stored (median of %d): %8.1f ms\n", engine,
                Quantity, stored, Runs, median(created));
    for (const auto &[rows, times] : {std::pair{100, &floor100}, std::pair{1000, &floor1000}})
        std::printf("%-8s raw-SQL floor, same rows, %4d a statement:           %8.1f ms\n", engine,
                    rows, median(*times));
    std::fflush(stdout);
}

void benchMariaDb()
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
    // A fresh database per run; the first 12 hex characters of an Id128 UUID need no quoting.
    const QString name = u"bench_ncf_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"bench_server"_s);
    server.setHostName(settings.host);
    server.setPort(settings.port);
    server.setUserName(settings.user);
    server.setPassword(settings.password);
    if (!server.open()) {
        std::printf("mariadb  unreachable: %s\n", qPrintable(server.lastError().text()));
        return;
    }
    run(server, u"CREATE DATABASE "_s + name); // a generated plain name
    try {
        benchOn(openSharedDatabase(u"bench_mariadb"_s, settings, QString(), name), "mariadb");
    } catch (const DbError &e) {
        std::printf("mariadb  failed: %s\n%s\n", qPrintable(e.userText()),
                    qPrintable(e.statement()));
    }
    // Dropped whether the bench finished or failed, since benchOn's errors are caught above.
    run(server, u"DROP DATABASE "_s + name);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Empty runs both engines, "sqlite" or "mariadb" runs just that one, and any other value runs
    // neither.
    const QString only = qEnvironmentVariable("QUENDRA_BENCH_ENGINES");
    if (only.isEmpty() || only == u"sqlite"_s) {
        QTemporaryDir dir;
        try {
            benchOn(openSqliteFile(u"bench_sqlite"_s, dir.filePath(u"bench.db"_s), false),
                    "sqlite");
        } catch (const DbError &e) {
            std::printf("sqlite   failed: %s\n%s\n", qPrintable(e.userText()),
                        qPrintable(e.statement()));
        }
    }
    if (only.isEmpty() || only == u"mariadb"_s)
        benchMariaDb();
    return 0;
}
