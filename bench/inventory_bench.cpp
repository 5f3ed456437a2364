// Times starting a shift count (one INSERT ... SELECT computing every listed
// product's stock) over a large generated history, against the floor of the
// same statement run bare, on SQLite and, when a test server is configured,
// on MariaDB. Sizes: QUENDRA_BENCH_PRODUCTS (1000), QUENDRA_BENCH_LINES
// (3000000 invoice lines), QUENDRA_BENCH_DAYS (1095).
#include "frame/Connection.h"
#include "frame/Db.h"
#include "inventory/stock/StockQuery.h"
#include "schema/Initializer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

constexpr int LinesPerInvoice = 4;
constexpr int Rounds = 3;

struct Sizes
{
    int products = 1000;
    qint64 lines = 3000000;
    int days = 1095;
};

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

void say(const char *engine, const QString &what, double ms)
{
    std::printf("%-8s %-58s %10.1f ms\n", engine, qPrintable(what), ms);
    std::fflush(stdout);
}

// A table of the whole numbers 1 .. 1024 to multiply rows from.
void fillNumbers(const QSqlDatabase &db)
{
    run(db, u"CREATE TABLE BENCH_SEQ (N INT PRIMARY KEY)"_s);
    run(db, u"INSERT INTO BENCH_SEQ (N) VALUES (1)"_s);
    for (int have = 1; have < 1024; have *= 2)
        run(db, u"INSERT INTO BENCH_SEQ (N) SELECT N + ? FROM BENCH_SEQ"_s, {have});
}

void generate(const QSqlDatabase &db, const char *engine, const Sizes &s, const QDate &last)
{
    QElapsedTimer timer;
    timer.start();
    fillNumbers(db);
    run(db, u"INSERT INTO DAT_PPP (NOM_PPP, APL_PPP, DDT_PPP, DSC_PPP, COD_EDM)"
            " VALUES ('BENCH', 1, 0, '', 0)"_s);
    run(db, u"INSERT INTO DAT_PPS (ID_PPS, COD_PPP, NOM_PPS, DDT_PPS, PRC_PPS, PPD_PPS, APL_PPS,"
            " DSC_PPS, COD_EDM) VALUES (1, 1, 'BENCH', 0, 0, 0, 1, '', 0)"_s);
    // Every tenth product is not listed, so the count skips it.
    run(db,
        u"INSERT INTO DAT_PDT (COD_PPP, COD_PPS, NOM_PDT, COD_UND, APL_PDT, PRC_PDT, BLI_PDT,"
        " BLM_PDT, VEX_PDT, DSC_PDT, COD_EDM)"
        " SELECT 1, 1, CONCAT('PRODUCTO ', A.N + (B.N - 1) * 1024), 1,"
        " If((A.N + (B.N - 1) * 1024) % 10 = 0, 0, 1), 100, 500, 0, 0, '', 0"
        " FROM BENCH_SEQ A CROSS JOIN BENCH_SEQ B WHERE A.N + (B.N - 1) * 1024 <= ?"_s,
        {s.products});
    const int firstProduct = scalar(db, u"SELECT MIN(ID_PDT) FROM DAT_PDT"_s).toInt();

    const qint64 invoices = s.lines / LinesPerInvoice;
    const int perDay = int(std::max<qint64>(1, invoices / s.days));
    for (int d = 0; d < s.days; ++d) {
        Transaction tx(db);
        // One invoice in fifty is voided; two shifts a day.
        run(db,
            u"INSERT INTO DAT_FAC (FCH_FAC, COD_TRN, COD_CJA, EST_FAC)"
            " SELECT ?, 1 + A.N % 2, 1, If(A.N % 50 = 0, 'AN', 'FC')"
            " FROM BENCH_SEQ A CROSS JOIN BENCH_SEQ B WHERE A.N + (B.N - 1) * 1024 <= ?"_s,
            {last.addDays(d - s.days + 1), perDay});
        tx.commit();
    }
    say(engine, u"generate: products and %1 invoices"_s.arg(qint64(perDay) * s.days),
        double(timer.elapsed()));

    timer.restart();
    const int maxInvoice = scalar(db, u"SELECT MAX(ID_FAC) FROM DAT_FAC"_s).toInt();
    constexpr int Chunk = 50000;
    for (int from = 0; from < maxInvoice; from += Chunk) {
        Transaction tx(db);
        run(db,
            u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, CTD_FAC)"
            " SELECT DAT_FAC.ID_FAC, ? + (DAT_FAC.ID_FAC * 7 + S.N * 13) % ?,"
            " 1 + (DAT_FAC.ID_FAC + S.N) % 3"
            " FROM DAT_FAC CROSS JOIN BENCH_SEQ S"
            " WHERE S.N <= ? AND DAT_FAC.ID_FAC > ? AND DAT_FAC.ID_FAC <= ?"_s,
            {firstProduct, s.products, LinesPerInvoice, from, from + Chunk});
        tx.commit();
    }
    say(engine,
        u"generate: %1 invoice lines"_s.arg(
            scalar(db, u"SELECT COUNT(*) FROM FAC_DTA"_s).toLongLong()),
        double(timer.elapsed()));

    timer.restart();
    // A closed count per day (shift 1) with every listed product, and a
    // weekly adjustment of twenty products.
    for (int d = 0; d < s.days; ++d) {
        Transaction tx(db);
        const QDate day = last.addDays(d - s.days + 1);
        const qint64 count = insertedId(run(db,
                                            u"INSERT INTO DAT_ICT (FCH_ICT, COD_TRN, EST_ICT,"
                                            " COD_USR1, COD_USR2, COD_EDM)"
                                            " VALUES (?, 1, 'CE', 1, 0, 0)"_s,
                                            {day}));
        run(db,
            u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT, EXT_PDT, RCP_ICT, ENT_ICT, SEP_ICT,"
            " CDR_ICT, COD_USR1, COD_USR2, COD_EDM)"
            " SELECT ?, ID_PDT, 0, 0, ID_PDT % 3, ID_PDT % 2, 0, 1, 0, 0 FROM DAT_PDT"
            " WHERE APL_PDT = 1"_s,
            {count});
        if (d % 7 == 0) {
            const qint64 adjustment =
                insertedId(run(db,
                               u"INSERT INTO DAT_ACT (FCH_ACT, COD_TRN, COD_USR1, COD_USR2)"
                               " VALUES (?, 1, 1, 0)"_s,
                               {day}));
            run(db,
                u"INSERT INTO ACT_DTA (COD_ACT, COD_PDT, CTD_ACT, OBS_ACT, COD_USR1, COD_USR2)"
                " SELECT ?, ? + (N * 37 + ?) % ?, -1, 'BENCH', 1, 0 FROM BENCH_SEQ"
                " WHERE N <= 20"_s,
                {adjustment, firstProduct, d, s.products});
        }
        tx.commit();
    }
    say(engine,
        u"generate: %1 count lines, adjustments"_s.arg(
            scalar(db, u"SELECT COUNT(*) FROM ICT_DTA"_s).toLongLong()),
        double(timer.elapsed()));
    if (isSqlite(db))
        run(db, u"ANALYZE"_s);
    else
        run(db, u"ANALYZE TABLE DAT_PDT, DAT_FAC, FAC_DTA, DAT_ICT, ICT_DTA, DAT_ACT, ACT_DTA"_s);
}

void showPlan(const QSqlDatabase &db, const StockQuery::Statement &statement)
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

void timeCountStart(const QSqlDatabase &db, const char *engine, const QDate &day)
{
    const StockQuery::Statement select =
        StockQuery::stockStatement(day, StockQuery::Products::Listed);
    showPlan(db, select);
    QElapsedTimer timer;
    qint64 best = -1;
    qint64 bestBare = -1;
    qint64 bestSelect = -1;
    for (int round = 0; round < Rounds; ++round) {
        const int working = -1 - round;
        timer.start();
        const int lines = StockQuery::insertCountLines(db, working, 1, day);
        const qint64 t = timer.nsecsElapsed();
        best = best < 0 ? t : std::min(best, t);
        run(db, u"DELETE FROM ICT_DTA WHERE COD_ICT = ?"_s, {working});

        // The floor: the same statement prepared, bound and run by the driver alone.
        const StockQuery::Statement insert = StockQuery::countLinesStatement(working, 1, day);
        QSqlQuery bare(db);
        bare.prepare(insert.sql);
        for (const QVariant &v : insert.binds)
            bare.addBindValue(v);
        timer.start();
        if (!bare.exec())
            std::printf("bare statement failed: %s\n", qPrintable(bare.lastError().text()));
        const qint64 tb = timer.nsecsElapsed();
        bestBare = bestBare < 0 ? tb : std::min(bestBare, tb);
        run(db, u"DELETE FROM ICT_DTA WHERE COD_ICT = ?"_s, {working});

        timer.start();
        QSqlQuery sums = run(db, select.sql, select.binds);
        int rows = 0;
        while (sums.next())
            ++rows;
        const qint64 ts = timer.nsecsElapsed();
        bestSelect = bestSelect < 0 ? ts : std::min(bestSelect, ts);
        if (round == 0)
            std::printf("%-8s count start adds %d lines\n", engine, lines);
        Q_UNUSED(rows)
    }
    say(engine, u"start a count (StockQuery::insertCountLines), best of 3"_s, double(best) / 1e6);
    say(engine, u"floor: same INSERT ... SELECT, bare QSqlQuery, best of 3"_s,
        double(bestBare) / 1e6);
    say(engine, u"floor: the stock SELECT alone, best of 3"_s, double(bestSelect) / 1e6);

    const int firstProduct = scalar(db, u"SELECT MIN(ID_PDT) FROM DAT_PDT"_s).toInt();
    showPlan(db, StockQuery::stockStatement(day, StockQuery::Products::One, firstProduct));
    timer.start();
    const int stock = StockQuery::stockOf(db, firstProduct, day);
    say(engine, u"stock of one product (keypad check) = %1"_s.arg(stock),
        double(timer.nsecsElapsed()) / 1e6);
    const int lastCount = scalar(db, u"SELECT MAX(ID_ICT) FROM DAT_ICT"_s).toInt();
    timer.start();
    const int shortOnes = int(StockQuery::shortProducts(db, lastCount).size());
    say(engine, u"short products of the last count (%1 short)"_s.arg(shortOnes),
        double(timer.nsecsElapsed()) / 1e6);
}

// QUENDRA_BENCH_COVERING=1 adds covering indexes on the line tables, to see
// what they would buy.
void addCoveringIndexes(const QSqlDatabase &db, const char *engine)
{
    QElapsedTimer timer;
    timer.start();
    run(db, u"CREATE INDEX IX_BENCH_FAC_DTA ON FAC_DTA (COD_FAC, COD_PDT, CTD_FAC)"_s);
    run(db, u"CREATE INDEX IX_BENCH_ICT_DTA ON ICT_DTA (COD_ICT, COD_PDT, ENT_ICT, SEP_ICT)"_s);
    say(engine, u"covering indexes on FAC_DTA and ICT_DTA added"_s, double(timer.elapsed()));
}

void runOn(const QSqlDatabase &db, const char *engine, const Sizes &sizes, bool generated = false)
{
    const QDate last(2026, 3, 10);
    if (!generated) {
        schema::initialize(db, {false, u"bench-clave"_s});
        generate(db, engine, sizes, last);
    }
    timeCountStart(db, engine, last);
    if (qEnvironmentVariableIntValue("QUENDRA_BENCH_COVERING") == 1) {
        addCoveringIndexes(db, engine);
        timeCountStart(db, engine, last);
    }
}

void benchMariaDb(const Sizes &sizes)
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
    // QUENDRA_BENCH_MARIADB_DB keeps the generated history under that name for
    // later runs; a database name cannot be bound, so only plain names pass.
    const QString kept = qEnvironmentVariable("QUENDRA_BENCH_MARIADB_DB");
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
        if (!reuse)
            run(server, u"CREATE DATABASE "_s + name); // checked above
    }
    try {
        QSqlDatabase db = openSharedDatabase(u"bench_mariadb"_s, settings, QString(), name);
        runOn(db, "mariadb", sizes, reuse);
    } catch (const DbError &e) {
        std::printf("mariadb  failed: %s\n%s\n", qPrintable(e.userText()),
                    qPrintable(e.statement()));
    }
    if (kept.isEmpty())
        run(QSqlDatabase::database(u"bench_server"_s), u"DROP DATABASE "_s + name);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Sizes sizes;
    sizes.products = envInt("QUENDRA_BENCH_PRODUCTS", sizes.products);
    sizes.lines = envInt("QUENDRA_BENCH_LINES", int(sizes.lines));
    sizes.days = envInt("QUENDRA_BENCH_DAYS", sizes.days);
    std::printf("inventory bench: %d products, %lld invoice lines over %d days\n", sizes.products,
                static_cast<long long>(sizes.lines), sizes.days);

    // QUENDRA_BENCH_SQLITE_FILE keeps the generated history for later runs.
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("QUENDRA_BENCH_SQLITE_FILE");
    const QString path = kept.isEmpty() ? dir.filePath(u"bench.db"_s) : kept;
    const bool reuse = !kept.isEmpty() && QFileInfo::exists(kept);
    try {
        QSqlDatabase db = openSqliteFile(u"bench_sqlite"_s, path, false);
        runOn(db, "sqlite", sizes, reuse);
    } catch (const DbError &e) {
        std::printf("sqlite   failed: %s\n%s\n", qPrintable(e.userText()),
                    qPrintable(e.statement()));
    }
    benchMariaDb(sizes);
    return 0;
}
