// Times the first screen of a list over a table of one million rows (the user
// log), and the memory the program holds then, on SQLite and, when a test
// server is configured, on MariaDB:
//   floor   the first page read by a bare forward-only query;
//   query   a query window ("Todos" of the user log) opening on its first screen,
//           then reading the next page as the grid scrolls;
//   list    a maintenance list opening, then finding a key near the end and its last row;
//   before  the grid as it was: a scrollable QSqlQueryModel that reads every row.
// Each figure comes from a fresh process, so memory is that of one list alone.
// QUENDRA_BENCH_LOG_ROWS sets the size (1000000).
#include "BulkRows.h"

#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/widgets/MaintenanceList.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/QueryWindow.h"
#include "schema/Initializer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Each timed step runs this many times and only the fastest run is kept, so a first run that warms
// caches or the file does not set the figure; the "before" mode passes 1 instead.
constexpr int Rounds = 3;

// The floor query, the query window and the maintenance list all use this one statement, so they
// read the same join; the two LEFT JOINs keep a log row even when its user or group is missing,
// giving nulls for the names.
const QString LogSelect =
    u"SELECT USR_BTR.ID_BTR, USR_BTR.COD_USR, USR_BTR.ACC_BTR, USR_BTR.FCH_BTR, USR_BTR.HRA_BTR, "
    u"USR_USG.NOM_USG AS USG_BTR, DAT_USR.USN_USR AS USN_BTR "
    u"FROM USR_BTR LEFT JOIN DAT_USR ON DAT_USR.ID_USR = USR_BTR.COD_USR "
    u"LEFT JOIN USR_USG ON USR_USG.ID_USG = DAT_USR.COD_USG"_s;
// Grid columns as result name and header; USG_BTR and USN_BTR exist only as the AS aliases in
// LogSelect, so renaming either there needs the same change here, while ID_BTR and COD_USR are
// selected but not shown.
const QList<GridColumn> LogColumns = {{u"USG_BTR"_s, u"Grupo"_s},
                                      {u"USN_BTR"_s, u"Usuario"_s},
                                      {u"ACC_BTR"_s, u"Accion"_s},
                                      {u"FCH_BTR"_s, u"Fecha"_s},
                                      {u"HRA_BTR"_s, u"Hora"_s}};

// Reads the resident set size from the Linux proc file and converts kilobytes to megabytes, e.g.
// "VmRSS:   204800 kB" gives 200.0; returns -1 when the file cannot be opened or has no VmRSS
// line, so elsewhere the memory columns print -1 and their difference means nothing.
double residentMb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(status.readAll());
    const auto match = QRegularExpression(u"VmRSS:\\s+(\\d+) kB"_s).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

// Settings come from the QUENDRA_TEST_MARIADB_* variables with defaults for all but the port,
// which reads as 0 when unset or not a number; main treats 0 as no server configured.
InstallSettings mariaDbSettings()
{
    InstallSettings s;
    s.driver = u"mariadb"_s;
    s.host = qEnvironmentVariable("QUENDRA_TEST_MARIADB_HOST", u"127.0.0.1"_s);
    s.port = qEnvironmentVariableIntValue("QUENDRA_TEST_MARIADB_PORT");
    s.user = qEnvironmentVariable("QUENDRA_TEST_MARIADB_USER", u"usuarios"_s);
    s.password = qEnvironmentVariable("QUENDRA_TEST_MARIADB_PASSWORD", u"wxyz.8675"_s);
    return s;
}

// For "sqlite" `where` is the database file path; for any other engine it is the database name on
// the MariaDB server.
QSqlDatabase connect(const QString &engine, const QString &where)
{
    if (engine == u"sqlite"_s)
        return openSqliteFile(u"bench"_s, where, true);
    return openSharedDatabase(u"bench"_s, mariaDbSettings(), QString(), where);
}

// The user log's "Todos", as the query window lists it.
class LogQuery : public QueryWindow
{
public:
    // initialize() is called in the constructor body, after QueryWindow is built, so calls it
    // makes to the virtual methods reach this class's overrides.
    explicit LogQuery(const QSqlDatabase &db) : QueryWindow(db, options()) { initialize(); }
    // Reports are not measured, so this does nothing.
    void generateReport() override {}

protected:
    void showFilterControls(int) override {}
    // Returns LogSelect with no filter binds and the columns FCH_BTR and ID_BTR, the same columns
    // the floor query orders by.
    FilterQuery filterQuery(int) const override
    {
        return {LogSelect, {}, {u"FCH_BTR"_s, u"ID_BTR"_s}};
    }

private:
    // The object name, grid name and one filter the window is built with; the columns are shared
    // with the maintenance list.
    static Options options()
    {
        Options o;
        o.objectName = u"TfrmCon_BTR"_s;
        o.filters = {u"Todos"_s};
        o.gridName = u"grdBitacora"_s;
        o.columns = LogColumns;
        return o;
    }
};

// Same statement and columns as the query window; ID_BTR is the key column, the column moveToKey
// searches in the list mode.
MaintenanceList::Options listOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_BTR"_s;
    o.selectSql = LogSelect;
    o.keyColumn = u"ID_BTR"_s;
    o.columns = LogColumns;
    return o;
}

// One measure in this process; prints "<ms> <MB>" lines that the parent reads.
int child(const QString &mode, const QString &engine, const QString &where)
{
    // The connection is opened before baseMb is read, so the driver's own memory stays out of the
    // "for the list" figure.
    QSqlDatabase db = connect(engine, where);
    const double baseMb = residentMb();
    QElapsedTimer timer;
    // Restarts the shared timer around each call and returns the least elapsed time in
    // milliseconds; e.g. runs of 12.3, 9.8 and 10.1 ms give 9.8.
    auto best = [&](const std::function<void()> &step, int rounds) {
        qint64 fastest = -1;
        for (int i = 0; i < rounds; ++i) {
            timer.start();
            step();
            const qint64 t = timer.nsecsElapsed();
            fastest = fastest < 0 ? t : std::min(fastest, t);
        }
        return double(fastest) / 1e6;
    };
    // Prints four space-separated fields (name, ms, current MB, MB above baseMb) that measure()
    // splits on spaces; the two memory fields come from two separate reads.
    auto report = [&](const char *what, double ms) {
        std::printf("%s %.2f %.1f %.1f\n", what, ms, residentMb(), residentMb() - baseMb);
    };
    // The lower bound: a plain query limited to 100 rows in the same order, with every row stepped
    // through and no model or widget.
    if (mode == u"floor"_s) {
        report("first-page", best(
                                 [&] {
                                     QSqlQuery q =
                                         run(db, LogSelect + u" ORDER BY USR_BTR.FCH_BTR, "
                                                             u"USR_BTR.ID_BTR LIMIT 100"_s);
                                     // The empty loop steps through each returned row, so fetching
                                     // them is part of the time.
                                     while (q.next()) {
                                     }
                                 },
                                 Rounds));
    } else if (mode == u"query"_s) {
        // Declared outside the lambda so the window outlives the rounds; each round's assignment
        // destroys the previous window, so the memory reported is that of one window, and the last
        // one is reused for next-page.
        std::unique_ptr<LogQuery> window;
        report("first-screen", best(
                                   [&] {
                                       window = std::make_unique<LogQuery>(db);
                                       window->show();
                                   },
                                   Rounds));
        // Needs the window the first-screen rounds left behind, so it must come after them.
        report("next-page", best([&] { window->model()->fetchAfter(); }, Rounds));
    } else if (mode == u"list"_s) {
        std::unique_ptr<MaintenanceList> list;
        report("first-screen", best(
                                   [&] {
                                       list = std::make_unique<MaintenanceList>(db, listOptions());
                                       list->show();
                                   },
                                   Rounds));
        // The key ten below the largest ID; with IDs running 1 to 1,000,000 it is 999,990.
        const qint64 near = scalar(db, u"SELECT MAX(ID_BTR) FROM USR_BTR"_s).toLongLong() - 10;
        report("find-key-near-end", best(
                                        [&] {
                                            // moveFirst starts each round from the top, so later
                                            // rounds do not begin already at the key.
                                            list->moveFirst();
                                            list->moveToKey(near);
                                        },
                                        Rounds));
        // Also reset to the first row each round, or rounds after the first would start on the
        // last row.
        report("last-row", best(
                               [&] {
                                   list->moveFirst();
                                   list->moveLast();
                               },
                               Rounds));
    } else if (mode == u"before"_s) {
        // The old grid: a QSqlQueryModel over every row, timed in a single round.
        QSqlQueryModel model;
        QTableView view;
        report("first-screen", best(
                                   [&] {
                                       loadModel(model, db,
                                                 LogSelect + u" ORDER BY USR_BTR.ID_BTR"_s);
                                       // Every row is pulled into the model before the view is
                                       // shown, so both the time and the memory cover the whole
                                       // table.
                                       fetchAll(model);
                                       view.setModel(&model);
                                       showColumns(view, model, LogColumns);
                                       view.show();
                                   },
                                   1));
    }
    return 0;
}

// Creates the schema, then fills USR_BTR with `rows` rows derived from the sequence number s.N:
// users 1 to 5 in turn, a numbered action, a date one day later every 1000 rows from 2020-01-01,
// and a fixed time. For N = 2500: user 1 + 0 = 1, day 2500 / 1000 = 2, so 2020-01-03.
void generate(const QSqlDatabase &db, qint64 rows)
{
    schema::initialize(db, {false, u"bench-clave"_s});
    // SQLite's / truncates between integers, while MariaDB's / gives a decimal, hence DIV.
    const QString day = isSqlite(db) ? u"s.N / 1000"_s : u"s.N DIV 1000"_s;
    test::BulkRows::fill(db, u"USR_BTR"_s, rows,
                         {{u"COD_USR"_s, u"1 + s.N % 5"_s},
                          {u"ACC_BTR"_s, u"CONCAT('Inicio de Sesion en, Ventas ', s.N)"_s},
                          {u"FCH_BTR"_s, test::BulkRows::addDays(db, u"?"_s, day)},
                          {u"HRA_BTR"_s, u"'08:00:00 AM'"_s}},
                         {QDate(2020, 1, 1)});
    // Statistics are gathered after the load so the planner sees the full table when the children
    // measure.
    run(db, isSqlite(db) ? u"ANALYZE"_s : u"ANALYZE TABLE USR_BTR"_s);
}

// Runs every mode in a fresh copy of this program started with --child and waits for it with no
// time limit. If a child printed no line, its standard error is shown as the failure; any line
// with fewer than four fields is skipped.
void measure(const char *engine, const QString &where)
{
    const QStringList modes = {u"floor"_s, u"query"_s, u"list"_s, u"before"_s};
    for (const QString &mode : modes) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(),
                      {u"--child"_s, mode, QString::fromLatin1(engine), where});
        process.waitForFinished(-1);
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        if (lines.isEmpty())
            std::printf("%-8s %-7s failed: %s\n", engine, qPrintable(mode),
                        qPrintable(QString::fromUtf8(process.readAllStandardError())));
        for (const QString &line : lines) {
            const QStringList f = line.split(u' ');
            if (f.size() < 4)
                continue;
            std::printf("%-8s %-7s %-18s %10.2f ms %8.1f MB resident (%+.1f MB for the list)\n",
                        engine, qPrintable(mode), qPrintable(f[0]), f[1].toDouble(),
                        f[2].toDouble(), f[3].toDouble());
        }
        // Flushed after each mode, so results appear as they finish even when output goes to a
        // pipe.
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Widgets need a platform plugin; offscreen is used unless the caller chose one, and it must
    // be set before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Only the exact form "--child mode engine where" runs a measure; any other arguments run the
    // whole benchmark.
    if (args.size() == 5 && args[1] == u"--child"_s) {
        try {
            return child(args[2], args[3], args[4]);
        } catch (const DbError &e) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(e.userText()), qPrintable(e.statement()));
            return 1;
        }
    }
    bool ok = false;
    // A missing, non-numeric, zero or negative value falls back to a million rows.
    qint64 rows = qEnvironmentVariable("QUENDRA_BENCH_LOG_ROWS").toLongLong(&ok);
    if (!ok || rows <= 0)
        rows = 1000000;
    std::printf("list bench: %lld user-log rows\n", static_cast<long long>(rows));

    // The directory and the file in it go away when dir is destroyed at the end of main, after
    // every child has run.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.db"_s);
    try {
        QElapsedTimer timer;
        timer.start();
        {
            QSqlDatabase db = openSqliteFile(u"bench_sqlite"_s, path, false);
            generate(db, rows);
        }
        std::printf("sqlite   generated in %.1f s\n", double(timer.elapsed()) / 1000);
        measure("sqlite", path);
    } catch (const DbError &e) {
        std::printf("sqlite   failed: %s\n%s\n", qPrintable(e.userText()),
                    qPrintable(e.statement()));
    }

    const InstallSettings settings = mariaDbSettings();
    if (settings.port == 0) {
        std::printf("mariadb  skipped (QUENDRA_TEST_MARIADB_PORT unset)\n");
        return 0;
    }
    // A fresh database per run; the Id128 form is plain hex, and its first 12 characters make a
    // name that needs no quoting in CREATE DATABASE.
    const QString name = u"bench_lst_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // Opened with no database name; used only to create and drop the bench database.
    QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"bench_server"_s);
    server.setHostName(settings.host);
    server.setPort(settings.port);
    server.setUserName(settings.user);
    server.setPassword(settings.password);
    if (!server.open()) {
        std::printf("mariadb  unreachable: %s\n", qPrintable(server.lastError().text()));
        return 0;
    }
    try {
        run(server, u"CREATE DATABASE "_s + name); // a generated plain name
        QElapsedTimer timer;
        timer.start();
        {
            QSqlDatabase db = openSharedDatabase(u"bench_mariadb"_s, settings, QString(), name);
            generate(db, rows);
        }
        std::printf("mariadb  generated in %.1f s\n", double(timer.elapsed()) / 1000);
        measure("mariadb", name);
    } catch (const DbError &e) {
        std::printf("mariadb  failed: %s\n%s\n", qPrintable(e.userText()),
                    qPrintable(e.statement()));
    }
    // Runs even after a failed measure or a failed CREATE, since both throw into the catch above;
    // IF EXISTS covers the case where CREATE failed.
    run(server, u"DROP DATABASE IF EXISTS "_s + name);
    return 0;
}
