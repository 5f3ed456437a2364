/*
 * Runs the database tool as a separate process against a prepared program folder and checks what
 * an installer would see. That covers the admin password shown once by init, the version report,
 * clear failures on bad input, and the cluster-readiness check. Tests that need a schema run init
 * first, then read the exit code, stdout and stderr. Results are cross-checked by opening the
 * databases directly.
 */
#include "TestSchemaTool.h"

#include "SchemaChecks.h"
#include "TestDatabase.h"
#include "frame/Connection.h"
#include "frame/InstallSettings.h"
#include "frame/SchemaVersion.h"
#include "frame/Secrets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace schemachecks;
using quendra::test::TestDatabase;

namespace {

// exitCode stays -1 when the process timed out or did not exit normally.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Nothing is written to stdin, so the commands run here must take everything from their arguments.
ToolRun runTool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(QUENDRA_DB_TOOL), arguments);
    ToolRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Prefix of the line init prints with the generated admin password. The test counts it and
// captures the word that follows.
const QString kPasswordLine = u"Contraseña del administrador (ADMIN): "_s;

} // namespace

void TestSchemaTool::initCreatesTheDatabaseAndShowsThePasswordOnce()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    const QString folder = t.folder() + u"/programas"_s;
    t.writeProgramFolder(folder);

    // Given --demo and no password, the tool makes one up and prints it.
    const ToolRun first = runTool({u"init"_s, u"--demo"_s, folder});
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    // Printed exactly once.
    QCOMPARE(first.out.count(kPasswordLine), 1);
    // escape keeps the prefix's parentheses and colon literal. The group captures the run of
    // non-space characters up to the fixed tail.
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(kPasswordLine) + u"(\\S+) — guárdela, no se "
                                                                       "volverá a mostrar\\."_s)
            .match(first.out);
    QVERIFY2(m.hasMatch(), qPrintable(first.out));
    const QString password = m.captured(1);

    // A second init on an existing database must not show any password.
    const ToolRun second = runTool({u"init"_s, folder});
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    QVERIFY(!second.out.contains(u"Contraseña"_s));

    const QSqlDatabase db = openSharedDatabase(u"tool_check"_s, InstallSettings::load(folder),
                                               folder, readDataSourceName(folder));
    // The captured text verifies against user 1's stored hash, so the password shown is the one
    // saved.
    QCOMPARE(Secrets::verify(
                 password, value(db, u"SELECT CNT_USR FROM DAT_USR WHERE ID_USR = 1"_s).toString()),
             Secrets::Match::Yes);
    QVERIFY(count(db, u"SELECT COUNT(*) FROM DAT_MSS"_s) > 0);
    // The LPM file is opened directly as SQLite from the folder, whatever the main engine.
    const QSqlDatabase lpm =
        openSqliteFile(u"tool_check_lpm"_s, folder + u"/Datos/BD/SIS_BD_LPM.db"_s, true);
    QCOMPARE(count(lpm, u"SELECT COUNT(*) FROM DAT_LPM"_s), 1);
}

void TestSchemaTool::versionShowsStoredAndSupported()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    const QString folder = t.folder() + u"/programas"_s;
    t.writeProgramFolder(folder);
    QCOMPARE(runTool({u"init"_s, u"--admin-password"_s, u"Clave.1"_s, folder}).exitCode, 0);
    const ToolRun r = runTool({u"version"_s, folder});
    QCOMPARE(r.exitCode, 0);
    // The expected line embeds the database name, the engine in lower case and the schema version.
    QVERIFY2(r.out.contains(u"en la base de datos \"%1\" (%2): %3"_s
                                .arg(t.name(), t.isMariaDb() ? u"mariadb"_s : u"sqlite"_s)
                                .arg(kSchemaVersion)),
             qPrintable(r.out));
    QVERIFY(r.out.contains(u"admite este programa: %1"_s.arg(kSchemaVersion)));
}

void TestSchemaTool::badInputFailsWithAClearMessage_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("configFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Exit code 2 marks a usage error and 1 a failure; message is looked for in stderr.
    QTest::newRow("unknown command") << u"crear"_s << QByteArray() << true << 2 << u"Uso:"_s;
    QTest::newRow("bad driver") << u"init"_s << QByteArray("[database]\ndriver=access\n") << true
                                << 1 << u"database/driver"_s;
    // Without the configuration file, the tool names the file it needs.
    QTest::newRow("no configuration file")
        << u"init"_s << QByteArray() << false << 1 << u"SIS_BD_CFGCN.cbd"_s;
    // version must not create a database that does not exist.
    QTest::newRow("version of a missing database")
        << u"version"_s << QByteArray("[database]\ndriver=sqlite\n") << true << 1
        << u"No existe la base de datos"_s;
}

void TestSchemaTool::badInputFailsWithAClearMessage()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, ini);
    QFETCH(bool, configFile);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"Datos/BD"_s);
    if (configFile) {
        QFile cbd(dir.path() + u"/Datos/BD/SIS_BD_CFGCN.cbd"_s);
        QVERIFY(cbd.open(QIODevice::WriteOnly));
        // A one-line configuration with a CRLF ending.
        cbd.write("QUENDRA\r\n");
    }
    // An empty ini column means no settings file is written.
    if (!ini.isEmpty()) {
        QFile f(dir.path() + u"/Datos/BD/SIS_BD.ini"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    const ToolRun r = runTool({command, dir.path()});
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // No failing command may leave a data file behind.
    QVERIFY(!QFile::exists(dir.path() + u"/Datos/BD/QUENDRA.db"_s));
}

// What would break on a cluster is reported, and only that: the embedded
// engine cannot be one; on a server, a keyless or non-InnoDB table is named.
void TestSchemaTool::checkClusterNamesWhatWouldBreak()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    const QString folder = t.folder() + u"/programas"_s;
    t.writeProgramFolder(folder);
    QCOMPARE(runTool({u"init"_s, u"--admin-password"_s, u"Clave.1"_s, folder}).exitCode, 0);
    // The schema exactly as init made it is checked before anything is added.
    const ToolRun fresh = runTool({u"check-cluster"_s, folder});
    if (!t.isMariaDb()) {
        // Exit code 3 marks a database unfit for a cluster.
        QCOMPARE(fresh.exitCode, 3);
        QVERIFY2(fresh.out.contains(u"necesita MariaDB"_s), qPrintable(fresh.out));
        return;
    }
    // The schema as created is fit; the web export's staging tables are noted.
    QVERIFY2(fresh.exitCode == 0, qPrintable(fresh.out + fresh.err));
    QVERIFY2(fresh.out.contains(u"puede trabajar en un cluster"_s), qPrintable(fresh.out));
    QVERIFY2(fresh.out.contains(u"REX_CDE"_s), qPrintable(fresh.out));

    // One InnoDB table without a primary key and one MyISAM table with a key; each should be
    // reported for its own reason.
    run(t.db(), u"CREATE TABLE ZZ_SIN_CLAVE (A INT) ENGINE=InnoDB"_s);
    run(t.db(), u"CREATE TABLE ZZ_MYISAM (A INT PRIMARY KEY) ENGINE=MyISAM"_s);
    const ToolRun broken = runTool({u"check-cluster"_s, folder});
    QCOMPARE(broken.exitCode, 3);
    QVERIFY2(broken.out.contains(u"Tablas sin clave primaria: ZZ_SIN_CLAVE."_s),
             qPrintable(broken.out));
    QVERIFY2(broken.out.contains(u"ZZ_MYISAM (MyISAM)"_s), qPrintable(broken.out));
    // The noted REX tables must not be counted among the keyless ones.
    QVERIFY2(!broken.out.contains(u"sin clave primaria: REX"_s), qPrintable(broken.out));
}
