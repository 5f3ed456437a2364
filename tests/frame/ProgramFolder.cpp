/*
 * Builds a throwaway program folder inside a temporary directory for tests. It writes the
 * data-source name file and the settings file, then opens a database either as a SQLite file in
 * the folder or on a MariaDB test server chosen through environment variables. It then initialises
 * the schema with the administrator password and initialises the workstation's shift file. The
 * constructor does all of this in one fixed order. When MariaDB is requested but no port is set or
 * the server refuses the connection, it records the reason in m_unavailable and returns early, so
 * m_db stays unopened. The destructor drops the MariaDB database and removes every connection name
 * the constructor may have added.
 */
#include "ProgramFolder.h"

#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/Secrets.h"
#include "schema/Initializer.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {
// Returns the variable's value, or the fallback when the variable is unset or set to an empty
// string, so an empty export counts as unset.
QString env(const char *name, const QString &fallback = {})
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
} // namespace

ProgramFolder::ProgramFolder()
{
    // Any value other than exactly "mariadb", including an unset variable, selects SQLite.
    m_mariadb = env("QUENDRA_TEST_ENGINE", u"sqlite"_s) == u"mariadb"_s;
    // Twelve hex characters of a fresh UUID keep the MariaDB database name and the Qt connection
    // names distinct per fixture, so fixtures sharing one server or one process do not collide.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
    // SQLite can use a fixed name because each fixture has its own temporary folder; a MariaDB
    // server is shared, so it needs the unique name.
    m_name = m_mariadb ? u"qt_"_s + unique : u"QUENDRA"_s;
    m_connection = u"fixture_"_s + unique;
    // Only the port is required; host, user and password have fallbacks. Returning here comes
    // before any file is written.
    if (m_mariadb && env("QUENDRA_TEST_MARIADB_PORT").isEmpty()) {
        m_unavailable = u"no MariaDB test server (QUENDRA_TEST_MARIADB_PORT unset)"_s;
        return;
    }
    QDir(wdir()).mkpath(u"Datos/BD"_s);
    QDir(wdir()).mkpath(u"Datos/Reportes"_s);
    // The name is followed by CRLF; the reader takes only the first line, as tst_config checks.
    writeFile(u"Datos/BD/SIS_BD_CFGCN.cbd"_s, m_name.toLatin1() + "\r\n");
    // Must be written before the database is opened, because openSharedDatabase is given the
    // settings that InstallSettings::load reads from this folder.
    writeIni();

    if (m_mariadb) {
        // A connection with no database selected, used only to create the fixture's database and
        // closed right after.
        QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, m_connection + u"_server"_s);
        server.setHostName(env("QUENDRA_TEST_MARIADB_HOST", u"127.0.0.1"_s));
        server.setPort(env("QUENDRA_TEST_MARIADB_PORT").toInt());
        server.setUserName(env("QUENDRA_TEST_MARIADB_USER", u"usuarios"_s));
        server.setPassword(env("QUENDRA_TEST_MARIADB_PASSWORD", u"wxyz.8675"_s));
        if (!server.open()) {
            m_unavailable = server.lastError().text();
            return;
        }
        // Backtick quoting is enough here because the name is made only of "qt_" and UUID hex
        // digits.
        run(server, u"CREATE DATABASE `"_s + m_name + u"` CHARACTER SET utf8mb4"_s);
        server.close();
    }
    m_db = m_mariadb ? openSharedDatabase(m_connection, InstallSettings::load(wdir()), wdir(), m_name)
                     : openSqliteFile(m_connection, sqliteDatabasePath(wdir(), m_name), false);
    schema::InitOptions options;
    options.adminPassword = QString::fromLatin1(kAdminPassword);
    // The schema's administrator gets kAdminPassword, so tests know the password to log in with.
    schema::initialize(m_db, options);
    // The shift file is a separate SQLite file in the folder. It is initialised against the main
    // database and then closed, and its connection name is removed in the destructor.
    QSqlDatabase local = openSqliteFile(m_connection + u"_lpm"_s,
                                        wdir() + u"/Datos/BD/SIS_BD_LPM.db"_s, false);
    schema::initializeLocalShiftFile(local, m_db);
    local.close();
}

ProgramFolder::~ProgramFolder()
{
    // Dropped through m_db itself and only while it is open, so a fixture that stopped early drops
    // nothing.
    if (m_mariadb && m_db.isOpen())
        run(m_db, u"DROP DATABASE `"_s + m_name + u"`"_s);
    // The handle is released before removeDatabase, because Qt expects no live QSqlDatabase to
    // still refer to a connection it removes.
    m_db = QSqlDatabase();
    // Which of the three names exist depends on where the constructor stopped, hence the
    // contains() check.
    for (const QString &name : QStringList{m_connection, m_connection + u"_server"_s,
                                           m_connection + u"_lpm"_s})
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
}

void ProgramFolder::writeFile(const QString &relative, const QByteArray &content)
{
    QFile f(wdir() + u'/' + relative);
    // Truncate makes a second call replace the file whole rather than append to it.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

void ProgramFolder::writeIni(const QByteArray &extra)
{
    QByteArray ini = "[database]\n";
    if (m_mariadb) {
        // Uses the same environment fallbacks as the constructor, so the settings file and the
        // server connection name the same server.
        ini += "driver=mariadb\nhost=" + env("QUENDRA_TEST_MARIADB_HOST", u"127.0.0.1"_s).toLatin1()
               + "\nport=" + env("QUENDRA_TEST_MARIADB_PORT").toLatin1()
               + "\nuser=" + env("QUENDRA_TEST_MARIADB_USER", u"usuarios"_s).toLatin1()
               + "\npassword=" + env("QUENDRA_TEST_MARIADB_PASSWORD", u"wxyz.8675"_s).toLatin1()
               + "\n";
    } else {
        ini += "driver=sqlite\n";
    }
    // The PDF folder is an absolute path inside the fixture folder, and preview is switched off.
    ini += "[reports]\npreview=false\npdf_folder=" + wdir().toUtf8() + "/pdf\n";
    // Extra bytes go after the [reports] section, so lines without their own section header land
    // in [reports].
    writeFile(u"Datos/BD/SIS_BD.ini"_s, ini + extra);
}

int ProgramFolder::addUser(const QString &userName, const QString &password, int group,
                           bool enabled, const QString &masterKey)
{
    // Placeholders bind in order: display name (userName plus " NOMBRE"), user name, password
    // hash, master-key hash, group and enabled flag. An empty password or key is stored as an
    // empty string rather than hashed.
    QSqlQuery q = run(m_db,
                      u"INSERT INTO DAT_USR (NMR_USR, CDL_USR, USN_USR, CNT_USR, CVM_USR, COD_USG, "
                      u"EVL_USR, EVD_USR, AUD_USR, EST_USR, COD_EDM) "
                      u"VALUES (?, '   -       - ', ?, ?, ?, ?, 1, 1, 0, ?, 1)"_s,
                      {QString(userName + u" NOMBRE"_s), userName,
                       password.isEmpty() ? u""_s : Secrets::hash(password),
                       masterKey.isEmpty() ? u""_s : Secrets::hash(masterKey), group,
                       enabled ? 1 : 0});
    // insertedId gives the key of the new row, which tests use as the user's ID_USR.
    return int(insertedId(q));
}

int ProgramFolder::logCount(const QString &action) const
{
    // An empty action counts every USR_BTR row; otherwise only the rows whose ACC_BTR equals it.
    if (action.isEmpty())
        return scalar(m_db, u"SELECT COUNT(*) FROM USR_BTR"_s).toInt();
    return scalar(m_db, u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ?"_s, {action}).toInt();
}
