/*
 * Checks what installing or upgrading the schema guards besides the tables. A fresh database is
 * stepped back to version 2 with user names that clash after trimming and upper-casing. Upgrading
 * it through schema::initialize is expected to report the clash rather than refuse, claim leftover
 * working lines so they can be cleared, and add the unique name key once the clash is renamed. The
 * other tests run the external database tool through runTool, feeding stdin when it asks for a
 * password, and judge it by its exit code and its two output streams. They cover the same upgrade
 * through the tool, owner-only file permissions, the shipped-password warning and a MariaDB
 * account confined to its own database.
 */
#include "TestSchemaSecurity.h"

#include "SchemaChecks.h"
#include "TestDatabase.h"
#include "frame/Connection.h"
#include "frame/InstallSettings.h"
#include "frame/InstallationKey.h"
#include "frame/SchemaVersion.h"
#include "frame/WorkingRows.h"
#include "schema/Initializer.h"
#include "schema/UserNameKey.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace schemachecks;
using quendra::test::TestDatabase;

namespace {

// Outcome of one tool run. exitCode stays -1 when the process timed out or did not exit normally,
// so a comparison against 0 or 1 fails instead of passing on empty output.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Writes input and then closes the write channel, so a tool reading a password line meets end of
// input instead of waiting for more. It waits at most 60 seconds for the process to finish.
ToolRun runTool(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(QUENDRA_DB_TOOL), arguments);
    p.write(input);
    p.closeWriteChannel();
    ToolRun r;
    // On a timeout or crash the default ToolRun is returned, with exitCode -1 and both streams
    // empty.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Stores the given text unchanged, neither trimmed nor upper-cased, as both full name and user
// name, with COD_USG 5, EST_USR 1 and empty password columns, and returns the new id. Once the
// unique key exists, a clashing name makes this throw DbError.
int addUser(const QSqlDatabase &db, const QString &name)
{
    return int(insertedId(run(db,
                              u"INSERT INTO DAT_USR (NMR_USR, USN_USR, CNT_USR, CVM_USR, COD_USG, "
                              u"EST_USR) VALUES (?, ?, '', '', 5, 1)"_s,
                              {name, name})));
}

// Lets an older database share names again, as before the key.
void dropNameKey(const QSqlDatabase &db)
{
    // The index keeps its name so that the later key step finds it where it expects.
    const QString index = u"IX_DAT_USR_USN_USR"_s;
    const QString drop = u"DROP INDEX "_s + index;
    // SQLite's DROP INDEX takes only the index name, while the server engine also needs the table,
    // hence the ON clause.
    run(db, isSqlite(db) ? drop : drop + u" ON DAT_USR"_s);
    // Recreated without UNIQUE, so that names which clash can be inserted afterwards.
    run(db, u"CREATE INDEX "_s + index + u" ON DAT_USR (USN_USR)"_s);
}

// A database as version 2 left it: no digests, sessions or claims, and names
// under a plain index.
void makeVersion2(const QSqlDatabase &db)
{
    // DROP TABLE here has no IF EXISTS, so every table must still be present. This only holds on a
    // database that was just initialized to the current version.
    for (const char *table : {"USR_CVM", "SIS_SES", "SIS_WRK"})
        run(db, u"DROP TABLE "_s + QLatin1StringView(table));
    dropNameKey(db);
    // Only this stored number makes the next initialize treat the database as an upgrade, which is
    // why the test then expects fromVersion 2.
    run(db, u"UPDATE SIS_VER SET VER_SIS = 2"_s);
}

// Working lines a program left before working ids were claimed.
void addLeftoverLines(const QSqlDatabase &db, int workingId, int lines)
{
    for (int product = 1; product <= lines; ++product)
        run(db, u"INSERT INTO ICT_DTA (COD_ICT, COD_PDT) VALUES (?, ?)"_s, {workingId, product});
}

// Masks away owner and group bits, so an empty result means no access at all for other users.
QFileDevice::Permissions othersOf(const QString &path)
{
    return QFile::permissions(path) &
           (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Opens the database from the folder's own settings and data source name, as the installed
// programs would, so the tool's work is seen through that same path.
QSqlDatabase openFolder(const QString &connection, const QString &folder)
{
    return openSharedDatabase(connection, InstallSettings::load(folder), folder,
                              readDataSourceName(folder));
}

} // namespace

// Builds the clash with ANA and ' ana', which are equal once trimmed and upper-cased, plus 'luis
// ', which is unique but untrimmed.
void TestSchemaSecurity::upgradeReportsSharedNamesAndClaimsLeftovers()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    // A current schema is created first and only then stepped back, so the upgrade always starts
    // from a known state.
    schema::initialize(t.db(), {false, u"Clave.1"_s});
    makeVersion2(t.db());
    const int ana = addUser(t.db(), u"ANA"_s);
    const int ana2 = addUser(t.db(), u" ana"_s);
    const int luis = addUser(t.db(), u"luis "_s);
    // Working id -77 gets three lines and no claim row, since the claims table was dropped.
    addLeftoverLines(t.db(), -77, 3);

    // Shared names stop nothing: the upgrade goes through and leaves them.
    const schema::InitResult r = schema::initialize(t.db(), {false, u"Clave.1"_s});
    // The upgrade completes and stores kSchemaVersion even though the key could not be made
    // unique.
    QCOMPARE(r.fromVersion, 2);
    QCOMPARE(schema::storedVersion(t.db()), kSchemaVersion);
    QVERIFY(!schema::UserNameKey::isUnique(t.db()));
    const QList<schema::SharedUserName> shared = schema::UserNameKey::sharedNames(t.db());
    QCOMPARE(shared.size(), 1);
    QCOMPARE(shared.first().name, u"ANA"_s);
    // Both clashing ids are listed in insertion order. 'luis ' is not listed because no other name
    // matches it.
    QCOMPARE(shared.first().userIds, (QList<int>{ana, ana2}));
    // While the key is missing, names are not rewritten, so the trailing space is still there.
    QCOMPARE(value(t.db(), u"SELECT USN_USR FROM DAT_USR WHERE ID_USR = ?"_s, {luis}).toString(),
             u"luis "_s);
    // The lines of nobody alive go at the next clean-up.
    QVERIFY(WorkingRows::isClaimed(t.db(), WorkingRows::CountLines, -77));
    // The count is of working ids cleared (1), not of lines (3); all three lines go with it.
    QCOMPARE(WorkingRows::removeAbandoned(t.db()), 1);
    QCOMPARE(count(t.db(), u"SELECT COUNT(*) FROM ICT_DTA"_s), 0);

    // Once renamed, the key is added and the names take their stored form.
    run(t.db(), u"UPDATE DAT_USR SET USN_USR = 'ANITA' WHERE ID_USR = ?"_s, {ana2});
    // ensure returns an empty list when no names clash. It is also what rewrites the stored names
    // below.
    QVERIFY(schema::UserNameKey::ensure(t.db()).isEmpty());
    QVERIFY(schema::UserNameKey::isUnique(t.db()));
    // Trimmed and upper-cased: 'luis ' becomes 'LUIS'.
    QCOMPARE(value(t.db(), u"SELECT USN_USR FROM DAT_USR WHERE ID_USR = ?"_s, {luis}).toString(),
             u"LUIS"_s);
    // The key now refuses a duplicate even from a raw INSERT that skips the program's own check.
    QVERIFY_THROWS_EXCEPTION(DbError, addUser(t.db(), u"ANITA"_s));
    // Running it again changes nothing.
    QVERIFY(schema::UserNameKey::ensure(t.db()).isEmpty());
}

// Same upgrade case but through the tool's init. The claim row carries session 0 and start 0, and
// the clean-up is expected to drop its lines.
void TestSchemaSecurity::toolReportsSharedNamesAndClearsLeftovers()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    const QString folder = t.folder() + u"/programas"_s;
    t.writeProgramFolder(folder);
    // The first init gets the admin password as an argument, so nothing has to be written to
    // stdin.
    QCOMPARE(runTool({u"init"_s, u"--admin-password"_s, u"Clave.1"_s, folder}).exitCode, 0);
    {
        // This handle is kept to the setup steps, before the tool runs again and the same
        // connection name is opened below.
        const QSqlDatabase db = openFolder(u"tool_names"_s, folder);
        dropNameKey(db);
        addUser(db, u"ANA"_s);
        addUser(db, u"ana "_s);
        // Two lines for working id -88; the next statement adds the claim row naming them.
        addLeftoverLines(db, -88, 2);
        run(db, u"INSERT INTO SIS_WRK (TBL_WRK, COD_WRK, COD_SES, INI_WRK) VALUES "
                u"('ICT_DTA', -88, 0, 0)"_s);
    }
    // A second init on a current schema: warnings go to stderr and the clean-up report to stdout,
    // and exit code 0 shows the clashing names do not fail it.
    const ToolRun r = runTool({u"init"_s, folder});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(u"Aviso: hay nombres de usuario repetidos"_s), qPrintable(r.err));
    QVERIFY2(r.err.contains(u"ANA: usuarios ID# "_s), qPrintable(r.err));
    // One window per working id, however many lines it had.
    QVERIFY2(r.out.contains(u"Se eliminaron las lineas de trabajo de 1 ventana(s)"_s),
             qPrintable(r.out));
    const QSqlDatabase db = openFolder(u"tool_names"_s, folder);
    // Every ICT_DTA row belonged to -88, so zero means all its lines went.
    QCOMPARE(count(db, u"SELECT COUNT(*) FROM ICT_DTA"_s), 0);
    // Left as it was (compared exactly, not as the engine compares names).
    QCOMPARE(
        count(db, u"SELECT COUNT(*) FROM DAT_USR WHERE CONCAT('[', USN_USR, ']') = '[ana ]'"_s), 1);
}

// init is expected to remove other users' access to the settings file, the installation key, the
// LPM file and, on SQLite, the data file, reporting each change.
void TestSchemaSecurity::toolClosesTheInstallationsFilesToOthers()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    const QString folder = t.folder() + u"/programas"_s;
    t.writeProgramFolder(folder);
    const QString ini = InstallSettings::iniPath(folder);
    // As an installer copying the shipped file would leave it.
    QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // It is run with an explicit admin password, so no stdin is needed.
    const ToolRun r = runTool({u"init"_s, u"--admin-password"_s, u"Clave.1"_s, folder});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(u"Se quito el acceso de otros usuarios del sistema a "_s + ini),
             qPrintable(r.out));
    const QString key = InstallationKey::pathIn(folder);
    // The key's path appears in stdout because init reports the key it created.
    QVERIFY2(r.out.contains(key), qPrintable(r.out));
    QStringList files = {ini, key, folder + u"/Datos/BD/SIS_BD_LPM.db"_s};
    // Only the embedded engine keeps its data in a file in the folder.
    if (!t.isMariaDb())
        files << sqliteDatabasePath(folder, t.name());
    for (const QString &file : std::as_const(files)) {
        QVERIFY2(QFile::exists(file), qPrintable(file));
        QCOMPARE(othersOf(file), QFileDevice::Permissions());
    }
    // The key is also closed to the group, unlike the settings file.
    QCOMPARE(QFile::permissions(key) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup),
             QFileDevice::Permissions());
    // The group the administrator gave stays; a second run has nothing to say.
    QCOMPARE(QFile::permissions(ini) & QFileDevice::ReadGroup, QFileDevice::ReadGroup);
    // Nothing is left to change and no key is left to create, so neither message may appear again.
    const ToolRun again = runTool({u"init"_s, folder});
    QVERIFY(!again.out.contains(u"Se quito el acceso"_s));
    QVERIFY(!again.out.contains(u"Archivo de clave de la instalacion creado"_s));
}

// The warning is expected only when the configured server password equals the shipped one. SQLite
// runs never show it.
void TestSchemaSecurity::toolWarnsWhileTheShippedPasswordIsUsed()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    const QString folder = t.folder() + u"/programas"_s;
    t.writeProgramFolder(folder);
    QCOMPARE(runTool({u"init"_s, u"--admin-password"_s, u"Clave.1"_s, folder}).exitCode, 0);
    // version only reads the database, yet it still warns on stderr.
    const ToolRun r = runTool({u"version"_s, folder});
    QCOMPARE(r.exitCode, 0);
    // The test server's account uses the shipped password; the embedded database has none.
    const bool shipped =
        t.isMariaDb() && TestDatabase::mariaDbPassword() == InstallSettings::shippedPassword();
    QCOMPARE(r.err.contains(u"contraseña de fabrica"_s), shipped);
    // When it warns, the message also names the tool's account command.
    if (shipped)
        QVERIFY(r.err.contains(u"quendra-db account"_s));
}

// Creates an installation account through the tool, with the admin password fed on stdin, then
// checks its reach and drops it.
void TestSchemaSecurity::accountHasRightsOnItsDatabaseOnly()
{
    TestDatabase t;
    QUENDRA_REQUIRE_DATABASE(t);
    const QString folder = t.folder() + u"/programas"_s;
    t.writeProgramFolder(folder);
    const QString ini = InstallSettings::iniPath(folder);
    // A byte copy of the settings file, so that a refused run can be shown to leave it unchanged.
    const QByteArray iniBefore = [&] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Id128 gives hex digits without braces or dashes, and 12 of them keep names distinct between
    // runs on the same server.
    const QString account = u"qd_t"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // The tool reads the admin password as one line, hence the newline.
    const QByteArray adminPassword = TestDatabase::mariaDbPassword().toUtf8() + '\n';
    const QStringList arguments = {u"account"_s,   u"--admin"_s, TestDatabase::mariaDbUser(),
                                   u"--account"_s, account,      folder};
    // On SQLite the tool refuses with exit code 1 before touching anything.
    if (!t.isMariaDb()) {
        const ToolRun r = runTool(arguments, adminPassword);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"solo se crea para MariaDB"_s), qPrintable(r.err));
        return;
    }
    QSqlDatabase admin = t.db();
    // Counts accounts of this name on any host.
    const auto accounts = [&] {
        return count(admin, u"SELECT COUNT(*) FROM mysql.user WHERE User = ?"_s, {account});
    };
    // Without Grant_priv the test account cannot pass rights on, so only the refusal path can be
    // checked.
    const bool canGrant =
        value(admin, u"SELECT Grant_priv FROM mysql.user WHERE CONCAT(User, '@', Host) = "
                     u"CURRENT_USER()"_s)
            .toString() == u"Y"_s;
    const ToolRun r = runTool(arguments, adminPassword);
    if (!canGrant) {
        // Refused half way: nothing is left behind.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"Error: "_s) && r.err.contains(u"GRANT OPTION"_s),
                 qPrintable(r.err));
        QCOMPARE(accounts(), 0);
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), iniBefore);
        // QSKIP ends the test here, so the checks below run only where the server lets this
        // account grant rights.
        QSKIP("The test server's account may not grant rights; only the refusal was checked.");
    }
    QCOMPARE(r.exitCode, 0);
    const InstallSettings settings = InstallSettings::load(folder);
    QCOMPARE(settings.user, account);
    QVERIFY(settings.password != InstallSettings::shippedPassword());
    // The tool is expected to write a fresh 24-character password in place of the shipped one.
    QCOMPARE(settings.password.size(), 24);
    // Rewriting the settings file must leave it closed to other users.
    QCOMPARE(othersOf(ini), QFileDevice::Permissions());
    {
        // Everything on its own database, nothing elsewhere.
        const QSqlDatabase own = openFolder(u"own_account"_s, folder);
        // Full rights on its own database: it can create, fill and read a table.
        run(own, u"CREATE TABLE PRUEBA (A INT)"_s);
        run(own, u"INSERT INTO PRUEBA (A) VALUES (1)"_s);
        QCOMPARE(count(own, u"SELECT COUNT(*) FROM PRUEBA"_s), 1);
        // The account must not reach the server's account table or create a second database.
        QVERIFY_THROWS_EXCEPTION(DbError, run(own, u"SELECT COUNT(*) FROM mysql.user"_s));
        QVERIFY_THROWS_EXCEPTION(DbError, run(own, u"CREATE DATABASE "_s + account + u"_otra"_s));
    }
    // Removed only after the scope ends and its last handle is gone, since Qt warns about removing
    // a connection still in use.
    QSqlDatabase::removeDatabase(u"own_account"_s);
    // Dropped through the admin connection with host '%', the host the tool is expected to have
    // used.
    run(admin, u"DROP USER '"_s + account + u"'@'%'"_s);
    QCOMPARE(accounts(), 0);
}
