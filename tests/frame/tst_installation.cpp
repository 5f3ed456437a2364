// The installation's own files: nobody but their owner (and, where the
// administrator gives it, their group) may read the databases, SIS_BD.ini or
// the key file; the key file and the account settings as quendra-db writes them.
#include "frame/Connection.h"
#include "frame/DbError.h"
#include "frame/InstallSettings.h"
#include "frame/InstallationKey.h"
#include "frame/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Masks for the whole other and group triplets, so one AND shows whether any read, write or
// execute bit remains.
constexpr QFileDevice::Permissions Others =
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions Group =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;

QFileDevice::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path);
}

} // namespace

class InstallationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void sqliteFilesAreTheOwnersOnly_data();
    void sqliteFilesAreTheOwnersOnly();
    void olderFilesAreClosedToOthersKeepingTheGroup();
    void keyFileIsCreatedOnceOwnerOnly();
    void damagedKeyFileIsRefused_data();
    void damagedKeyFileIsRefused();
    void accountIsWrittenKeepingTheRestOfTheSettings_data();
    void accountIsWrittenKeepingTheRestOfTheSettings();
    void shippedPasswordIsNoticed_data();
    void shippedPasswordIsNoticed();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void writeFile(const QString &relative, const QByteArray &content);
    // Recreated by init before every test, so each test starts in a fresh, empty directory.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs once before all tests. With a zero umask, files the code creates get exactly the mode it
// requests, so any group or world access shows up in the checks.
void InstallationTest::initTestCase()
{
    // Whatever a careless creation would leave, everybody could read.
    ::umask(0);
}

void InstallationTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The databases, settings and key file used below all live under Datos/BD, which must exist
    // before anything is written there.
    QDir(m_dir->path()).mkpath(u"Datos/BD"_s);
}

void InstallationTest::writeFile(const QString &relative, const QByteArray &content)
{
    // Replaces any earlier file with the given bytes. Under the zero umask the helper does not
    // itself restrict the new file's mode.
    QFile f(path(relative));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

void InstallationTest::sqliteFilesAreTheOwnersOnly_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("shared database") << u"Datos/BD/QUENDRA.db"_s;
    QTest::newRow("shift file") << u"Datos/BD/SIS_BD_LPM.db"_s;
}

void InstallationTest::sqliteFilesAreTheOwnersOnly()
{
    QFETCH(QString, file);
    const QString db = path(file);
    {
        // Scoped so the connection object is gone before removeDatabase, which Qt needs in order
        // to drop the named connection cleanly.
        QSqlDatabase c = openSqliteFile(u"modes"_s, db, false);
        // Keep the journal files in place while looking at them.
        run(c, u"CREATE TABLE T (A INTEGER)"_s);
        run(c, u"INSERT INTO T VALUES (1)"_s);
        // Companion files that do not exist are skipped. Every one that does must have no group or
        // other bits, and a failure prints its mode in hex.
        for (const QString &f : PrivateFiles::withSqliteCompanions(db)) {
            if (!QFile::exists(f))
                continue;
            QVERIFY2(!(modeOf(f) & (Others | Group)),
                     qPrintable(f + u": "_s + QString::number(int(modeOf(f)), 16)));
        }
        // The insert must have left a -wal file; otherwise the loop would only have checked the
        // database itself.
        QVERIFY(QFile::exists(db + u"-wal"_s));
    }
    QSqlDatabase::removeDatabase(u"modes"_s);
}

void InstallationTest::olderFilesAreClosedToOthersKeepingTheGroup()
{
    const QString db = path(u"Datos/BD/QUENDRA.db"_s);
    {
        QSqlDatabase c = openSqliteFile(u"older"_s, db, false);
        run(c, u"CREATE TABLE T (A INTEGER)"_s);
    }
    QSqlDatabase::removeDatabase(u"older"_s);
    // As an older version (or an administrator's share for the group) left it.
    QVERIFY(QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ReadOther));
    {
        // Reopening must strip the other bits but keep the group's read and write exactly as they
        // were set.
        QSqlDatabase c = openSqliteFile(u"older"_s, db, true);
        run(c, u"INSERT INTO T VALUES (1)"_s);
        QCOMPARE(modeOf(db) & Others, QFileDevice::Permissions());
        QCOMPARE(modeOf(db) & Group, QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        // SQLite gives the journal the database file's permissions.
        QCOMPARE(modeOf(db + u"-wal"_s) & Others, QFileDevice::Permissions());
    }
    QSqlDatabase::removeDatabase(u"older"_s);
    // With the file already closed to others, the call is expected to return false.
    QVERIFY(!PrivateFiles::closeToOthers(db));
}

void InstallationTest::keyFileIsCreatedOnceOwnerOnly()
{
    // useFile only selects the path. The file appears on the first key() call, holding a 32-byte
    // key readable by its owner alone.
    const QString file = InstallationKey::pathIn(m_dir->path());
    InstallationKey::useFile(file);
    QVERIFY(!QFile::exists(file));
    const QByteArray key = InstallationKey::key();
    QCOMPARE(key.size(), 32);
    QVERIFY(QFile::exists(file));
    QCOMPARE(modeOf(file) & (Others | Group), QFileDevice::Permissions());
    const QString id = InstallationKey::keyId();
    QCOMPARE(id.size(), 16);
    // The 16-character id must not appear inside the key's hex text.
    QVERIFY(!key.toHex().contains(id.toLatin1()));

    // Another installation has its own key; coming back, the file is read again.
    QTemporaryDir other;
    InstallationKey::useFile(InstallationKey::pathIn(other.path()));
    QVERIFY(InstallationKey::key() != key);
    QVERIFY(InstallationKey::keyId() != id);
    // The first file is untouched by the switch, so the same key and id must come back from it.
    InstallationKey::useFile(file);
    QCOMPARE(InstallationKey::key(), key);
    QCOMPARE(InstallationKey::keyId(), id);
}

void InstallationTest::damagedKeyFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    // A valid file holds 64 hex digits. Empty content, non-hex characters and lengths of 62 or 66
    // must each be rejected.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not hex") << QByteArray(64, 'z');
    QTest::newRow("too short") << QByteArray(62, 'a');
    QTest::newRow("too long") << QByteArray(66, 'a');
}

void InstallationTest::damagedKeyFileIsRefused()
{
    QFETCH(QByteArray, content);
    writeFile(u"Datos/BD/"_s + InstallationKey::fileName(), content);
    InstallationKey::useFile(InstallationKey::pathIn(m_dir->path()));
    // key() must throw ConfigError with the file's path in its message; reaching QFAIL means the
    // damaged content was used.
    try {
        InstallationKey::key();
        QFAIL("a damaged key file was used");
    } catch (const ConfigError &e) {
        QVERIFY2(e.message().contains(InstallationKey::path()), qPrintable(e.message()));
    }
    // Left as it was for the administrator to replace.
    QFile f(InstallationKey::path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
}

void InstallationTest::accountIsWrittenKeepingTheRestOfTheSettings_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("keptLines");
    QTest::newRow("no file") << QByteArray() << QStringList();
    QTest::newRow("shipped file with comments")
        << QByteArray("; comentario\n[database]\n; sqlite, mariadb or odbc\ndriver=mariadb\n"
                      "host=10.0.0.5\nuser=usuarios\npassword=wxyz.8675\n\n[reports]\n"
                      "preview=false\n")
        << QStringList{u"; comentario"_s, u"; sqlite, mariadb or odbc"_s, u"host=10.0.0.5"_s,
                       u"preview=false"_s};
    QTest::newRow("no database section")
        << QByteArray("[reports]\npreview=false\n") << QStringList{u"preview=false"_s};
}

void InstallationTest::accountIsWrittenKeepingTheRestOfTheSettings()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, keptLines);
    if (!before.isEmpty()) {
        writeFile(u"Datos/BD/SIS_BD.ini"_s, before);
        // The file starts readable by group and others, so the write must also narrow its mode.
        QVERIFY(QFile::setPermissions(path(u"Datos/BD/SIS_BD.ini"_s),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    // Writes the user and password whether the file, its database section or neither exists
    // beforehand.
    InstallSettings::writeDatabaseAccount(m_dir->path(), u"qd_QUENDRA"_s, u"ABCDEFGH23456789"_s);
    const QString ini = InstallSettings::iniPath(m_dir->path());
    QCOMPARE(modeOf(ini) & Others, QFileDevice::Permissions());
    const InstallSettings s = InstallSettings::load(m_dir->path());
    QCOMPARE(s.user, u"qd_QUENDRA"_s);
    QCOMPARE(s.password, u"ABCDEFGH23456789"_s);
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (const QString &line : keptLines)
        QVERIFY2(lines.contains(line), qPrintable(line));
    // The password key appears exactly once: the shipped password line is replaced, not joined by
    // a second one.
    QCOMPARE(lines.filter(u"password="_s).size(), 1);
    // A value that would not read back as written is refused, the file untouched.
    const QByteArray written = [&] {
        QFile again(ini);
        return again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray();
    }();
    // The value a;b=c must make writeDatabaseAccount throw ConfigError, leaving the bytes exactly
    // as captured above.
    QVERIFY_THROWS_EXCEPTION(
        ConfigError, InstallSettings::writeDatabaseAccount(m_dir->path(), u"x"_s, u"a;b=c"_s));
    QFile unchanged(ini);
    QVERIFY(unchanged.open(QIODevice::ReadOnly));
    QCOMPARE(unchanged.readAll(), written);
}

void InstallationTest::shippedPasswordIsNoticed_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("shipped");
    // The sqlite driver never counts as shipped. A server driver counts when it has the shipped
    // password or no password at all.
    QTest::newRow("embedded database") << QByteArray("[database]\ndriver=sqlite\n") << false;
    QTest::newRow("server, shipped password")
        << QByteArray("[database]\ndriver=mariadb\npassword=wxyz.8675\n") << true;
    QTest::newRow("server, no password set") << QByteArray("[database]\ndriver=odbc\n") << true;
    QTest::newRow("server, own password")
        << QByteArray("[database]\ndriver=mariadb\npassword=Otra.Clave9\n") << false;
}

void InstallationTest::shippedPasswordIsNoticed()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, shipped);
    writeFile(u"Datos/BD/SIS_BD.ini"_s, ini);
    QCOMPARE(InstallSettings::load(m_dir->path()).usesShippedPassword(), shipped);
}

QTEST_GUILESS_MAIN(InstallationTest)
#include "tst_installation.moc"
