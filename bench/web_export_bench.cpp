// Times the web export of one busy year (QUENDRA_BENCH_INVOICES invoices,
// 300,000 by default, and three cash counts a day) to the loopback FTP server
// and import stand-in that scripts/web-test-servers.sh starts
// (QUENDRA_TEST_FTP_*, QUENDRA_TEST_HTTP_PORT), on SQLite and, when a test
// server is configured, on MariaDB: each step of the export, the whole of it,
// and on MariaDB the dump tool alone over the same staging rows as the floor.
// The peak memory of the process is printed after each engine.
#include "BenchEngines.h"
#include "export/DumpTool.h"
#include "export/ExportStaging.h"
#include "export/WebExport.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/Secrets.h"
#include "schema/Initializer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

const QDate YearStart(2025, 1, 1);
const QDate YearEnd(2025, 12, 31);

// Peak resident size since the process started. ru_maxrss is in kilobytes on Linux, hence the
// division by 1024, and a later engine's figure includes any earlier engine's peak.
long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Connection settings for the MariaDB test server, taken from the QUENDRA_TEST_MARIADB_ variables;
// an unset port reads as 0.
InstallSettings mariaDbSettings()
{
    InstallSettings s;
    s.driver = u"mariadb"_s;
    s.host = qEnvironmentVariable("QUENDRA_TEST_MARIADB_HOST", u"127.0.0.1"_s);
    s.port = qEnvironmentVariableIntValue("QUENDRA_TEST_MARIADB_PORT");
    s.user = qEnvironmentVariable("QUENDRA_TEST_MARIADB_USER", u"usuarios"_s);
    s.password = qEnvironmentVariable("QUENDRA_TEST_MARIADB_PASSWORD", u"wxyz.8675"_s);
    s.dumpOptionFile = u"/nonexistent/dump.cnf"_s; // the programs' own account
    return s;
}

// The year's invoices in one statement, spread over the days, every tenth
// with a receipt number of a consumer sequence.
void addYear(const QSqlDatabase &db, int invoices)
{
    schema::initialize(db, {.demo = false, .adminPassword = u"Bench.Admin1"_s});
    // Cleared so that only the settings row benchOn inserts remains.
    run(db, u"DELETE FROM DAT_SPMT"_s);
    // MariaDB's limit on recursive iterations is raised so the CTE below can count up to the
    // requested number of invoices.
    if (!isSqlite(db))
        run(db, u"SET SESSION max_recursive_iterations = 100000000"_s);
    // Shift 91, which every generated invoice and cash count names in COD_TRN.
    run(db, u"INSERT INTO DAT_TRN (ID_TRN, NOM_TRN, COD_EDM) VALUES (91, 'MAÑANA', 1)"_s);
    // Invoice i gets IDN_FAC 'B' followed by i, and a date i % 365 days after the year's start, so
    // i = 400 lands 35 days in. The date expression is swapped for the engine's dialect before the
    // statement runs.
    run(db,
        u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, FCH_FAC, HRA_FAC, HRA2_FAC, NOM_CLT, DIR_FAC, "
        "STOT_FAC, DES_FAC, IMP_FAC, IMP2_FAC, TOT_FAC, PEF_FAC, NTR_FAC, FTR_FAC, EST_FAC, "
        "COD_TRN, COD_CJA, COD_USR1, COD_USR2, COD_EDM) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
        "SELECT CONCAT('B', i), 2, DATE_ADD_DAYS, '12:30:00 p.m.', '12:55:00 p.m.', "
        "'Cliente', 'Calle 1ra #5, Piantini', 850.25, 0, 18, 153.05, 1003.30, 1003.30, "
        "'    -    -    -    ', '  -  ', 'FC', 91, 1, 1, 0, 1 FROM n"_s.replace(
            u"DATE_ADD_DAYS"_s, isSqlite(db) ? u"date('2025-01-01', '+' || (i % 365) || ' days')"_s
                                             : u"DATE_ADD('2025-01-01', INTERVAL i % 365 DAY)"_s),
        {invoices});
    // One cash count per distinct invoice date, so at most 365 rows for the year.
    run(db, u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, MTE_CDE, EST_CDE, COD_USR1, COD_EDM) "
            "SELECT DISTINCT FCH_FAC, 91, 1, 25000.5, 1, 1, 1 FROM DAT_FAC"_s);
}

void benchOn(const QSqlDatabase &db, const char *engine, int invoices)
{
    const QString ftpRoot = qEnvironmentVariable("QUENDRA_TEST_FTP_ROOT");
    // A fresh folder under the FTP root for each run, named from eight hex digits of a UUID, so
    // runs never share uploads; it is created before the export writes into it.
    const QString folder = u"/bench_"_s + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(ftpRoot + folder);
    QElapsedTimer generation;
    generation.start();
    addYear(db, invoices);
    std::printf("%-8s year of %d invoices generated in %.1f s\n", engine, invoices,
                generation.elapsed() / 1000.0);
    // The same random key seals the FTP password into DAT_SPMT and is handed to the export as
    // installationKey, so the two must stay paired.
    const QByteArray key = Secrets::randomBytes(32);
    run(db,
        u"INSERT INTO DAT_SPMT (COD_SCS, DSRV_PMT, PSRV_PMT, UFTP_PMT, PFTP_PMT, MDIR_PMT, "
        "COD_EDM) VALUES (3, 'bench.invalid', ?, ?, ?, ?, 1)"_s,
        {qEnvironmentVariableIntValue("QUENDRA_TEST_FTP_PORT"),
         qEnvironmentVariable("QUENDRA_TEST_FTP_USER"),
         Secrets::seal(key, qEnvironmentVariable("QUENDRA_TEST_FTP_PASSWORD")), folder});

    QTemporaryDir wdir;
    WebExport::Setup setup;
    setup.wdir = wdir.path();
    setup.dataSourceName = db.databaseName();
    setup.settings = isSqlite(db) ? InstallSettings() : mariaDbSettings();
    setup.settings.exportFtpHost = u"127.0.0.1"_s;
    setup.settings.exportWebAddress =
        u"http://127.0.0.1:%1"_s.arg(qEnvironmentVariableIntValue("QUENDRA_TEST_HTTP_PORT"));
    setup.installationKey = key;
    const QString path = db.databaseName();
    const InstallSettings settings = setup.settings;
    // Captures the engine flag, path and settings by value, so the callable holds no references
    // into this function's locals.
    setup.connect = [sqlite = isSqlite(db), path, settings](const QString &name) {
        return sqlite ? openSqliteFile(name, path, true)
                      : openSharedDatabase(name, settings, QString(), path);
    };

    WebExport job(setup, {YearStart, YearEnd});
    QElapsedTimer clock;
    QString current;
    qint64 since = 0;
    // Each new status closes the step before it: the previous label is printed with the time since
    // it began. The final status is never printed as a step; its time appears only in the whole
    // figure.
    QObject::connect(&job, &WebExport::statusChanged, [&](const QString &status) {
        if (!current.isEmpty())
            std::printf("%-8s   %-64s %8.2f s\n", engine, qPrintable(current),
                        (clock.elapsed() - since) / 1000.0);
        current = status;
        since = clock.elapsed();
    });
    clock.start();
    job.run();
    const double whole = clock.elapsed() / 1000.0;
    // Size of the uploaded gzip in the FTP folder; QFileInfo gives 0 when the file is absent.
    const qint64 size = QFileInfo(ftpRoot + folder + u'/' + job.name() + u".sql.gz"_s).size();
    std::printf("%-8s whole export %8.2f s, %s, %.1f MB uploaded, peak memory %ld MB\n", engine,
                whole,
                job.outcome() == WebExport::Outcome::Sent ? "sent" : qPrintable(job.message()),
                size / 1048576.0, peakMegabytes());

    // MariaDB only: the staging rows are filled for the same year, using the same service code 3
    // written to DAT_SPMT, and the dump tool is timed alone over them as the floor.
    if (!isSqlite(db)) {
        ExportStaging::fill(db, 3, {YearStart, YearEnd});
        QString error;
        QElapsedTimer dump;
        dump.start();
        const auto result = DumpTool::run(settings, path, ExportStaging::tables(),
                                          wdir.filePath(u"floor.sql"_s), &error, {});
        const double alone = dump.elapsed() / 1000.0;
        // When the dump took under a millisecond the ratio is printed as 0, which avoids dividing
        // by zero.
        std::printf("%-8s dump tool alone %8.2f s%s; whole export / dump = %.2f\n", engine, alone,
                    result == DumpTool::Result::Done ? "" : qPrintable(u" ("_s + error + u')'),
                    alone > 0 ? whole / alone : 0.0);
        // Staging is emptied after the floor so its rows don't stay in the database.
        ExportStaging::empty(db);
    }
    QDir(ftpRoot + folder).removeRecursively();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without the loopback servers' ports, the bench says how to start them and exits with 0, so a
    // skipped run doesn't count as a failure.
    if (qEnvironmentVariableIsEmpty("QUENDRA_TEST_FTP_PORT") ||
        qEnvironmentVariableIsEmpty("QUENDRA_TEST_HTTP_PORT")) {
        std::printf("web export bench skipped: start scripts/web-test-servers.sh and export its "
                    "variables with the QUENDRA_TEST_ prefix\n");
        return 0;
    }
    const int invoices = benchEnvInt("QUENDRA_BENCH_INVOICES", 300000);
    forEachBenchEngine(u"quendra_bench_export_"_s,
                       [invoices](const QSqlDatabase &db, const char *engine, bool) {
                           benchOn(db, engine, invoices);
                       });
    return 0;
}
