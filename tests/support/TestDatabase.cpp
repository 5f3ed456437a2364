/*
 * Builds a throwaway database for one test on the engine chosen by environment variables: an
 * SQLite file by default, or a uniquely named catalog on one MariaDB server or on a Galera
 * cluster. The constructor picks the engine and derives a 16-character unique suffix that goes
 * into the database name and into every Qt connection name it registers. It then creates the
 * catalog through a server-level connection, polls each further cluster node until it sees the
 * catalog, and opens the main connection. A missing prerequisite is recorded in m_unavailable and
 * construction stops early, leaving m_db unopened. Every registered name is kept in m_connections
 * so the destructor can close them all, drop the catalog, and only then remove the names.
 */
#include "TestDatabase.h"

#include "frame/Connection.h"
#include "frame/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace quendra::test {

namespace {

// An unset variable and one set to an empty string are treated alike: both yield the fallback,
// which itself defaults to an empty string.
QString env(const char *name, const QString &fallback = {})
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// The default port is read from the environment at each call. On a cluster, callers pass the
// node's own port, while host, user and password are shared by all nodes.
InstallSettings mariaDbSettings(int port = TestDatabase::mariaDbPort())
{
    InstallSettings s;
    s.driver = u"mariadb"_s;
    s.host = TestDatabase::mariaDbHost();
    s.port = port;
    s.user = TestDatabase::mariaDbUser();
    s.password = TestDatabase::mariaDbPassword();
    return s;
}

// Truncate replaces any file left by an earlier call. A file that cannot be opened raises
// ConfigError instead of returning, so a test does not go on with a program folder half-written.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ConfigError(u"No se pudo escribir %1"_s.arg(path));
    f.write(content);
}

} // namespace

QString TestDatabase::mariaDbHost()
{
    return env("QUENDRA_TEST_MARIADB_HOST", u"127.0.0.1"_s);
}
int TestDatabase::mariaDbPort()
{
    // An unset or non-numeric value gives 0 from toInt(), which the constructor reads as meaning
    // no MariaDB server is configured.
    return env("QUENDRA_TEST_MARIADB_PORT").toInt();
}
QString TestDatabase::mariaDbUser()
{
    return env("QUENDRA_TEST_MARIADB_USER", u"usuarios"_s);
}
QString TestDatabase::mariaDbPassword()
{
    return env("QUENDRA_TEST_MARIADB_PASSWORD", u"wxyz.8675"_s);
}

TestDatabase::TestDatabase()
{
    const QString engine = env("QUENDRA_TEST_ENGINE", u"sqlite"_s);
    m_mariadb = engine == u"mariadb"_s || engine == u"galera"_s;
    // Id128 gives 32 hex digits without braces or dashes. The first 16 keep names short, and they
    // still differ between fixtures created in the same or concurrent runs.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(16);
    m_name = m_mariadb ? u"qt_"_s + unique : u"quendra_"_s + unique;
    // Qt connection names are global to the process, so the unique suffix keeps the connections of
    // several fixtures apart.
    m_connectionPrefix = u"testdb_"_s + unique;
    if (engine == u"galera"_s) {
        // For example "4001,4002,4003" gives three nodes. SkipEmptyParts drops the blank left by a
        // trailing comma, but a non-numeric entry becomes port 0.
        for (const QString &port : env("QUENDRA_TEST_GALERA_PORTS").split(u',', Qt::SkipEmptyParts))
            m_ports << port.toInt();
        // A single port is refused, because a cluster test needs at least two nodes to put two
        // connections on different ones.
        if (m_ports.size() < 2) {
            m_unavailable = u"no Galera test cluster (QUENDRA_TEST_GALERA_PORTS unset)"_s;
            return;
        }
    } else if (m_mariadb) {
        m_ports << mariaDbPort();
    }
    // value(0) also returns 0 for an empty list, so this catches both an unset MariaDB port and a
    // Galera list whose first entry did not parse.
    if (m_mariadb && m_ports.value(0) == 0) {
        m_unavailable = u"no MariaDB test server (QUENDRA_TEST_MARIADB_PORT unset)"_s;
        return;
    }
    if (m_mariadb) {
        // The server connection names no database, so it can create and later drop the catalog. It
        // is registered first, which openSecondConnection relies on when it maps connection counts
        // to nodes.
        const QString serverName = m_connectionPrefix + u"_server"_s;
        m_connections << serverName;
        QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, serverName);
        const InstallSettings s = mariaDbSettings(m_ports.first());
        server.setHostName(s.host);
        server.setPort(s.port);
        server.setUserName(s.user);
        server.setPassword(s.password);
        if (!server.open()) {
            m_unavailable = u"MariaDB test server unreachable: "_s + server.lastError().text();
            return;
        }
        // Backticks quote the name as an identifier. The name holds only the fixed prefix and hex
        // digits from createUuid.
        run(server, u"CREATE DATABASE `"_s + m_name + u"` CHARACTER SET utf8mb4"_s);
        // Node 0 ran CREATE DATABASE, so only the other nodes are polled, once each. The message
        // counts nodes from 1, so index 1 is reported as node 2.
        for (int node = 1; node < nodeCount(); ++node) {
            if (!waitForDatabaseOn(node)) {
                m_unavailable = u"the new database did not reach Galera node %1"_s.arg(node + 1);
                return;
            }
        }
    }
    // On MariaDB the count of registered names is 1 (the server connection), so this connection
    // lands on node 0. On SQLite the count is 0, and the node is ignored anyway.
    m_db = openSecondConnection();
}

TestDatabase::~TestDatabase()
{
    // The fixture's own handle is released first, so close() and removeDatabase() below do not run
    // while this copy of the connection is still held.
    m_db = QSqlDatabase();
    for (const QString &name : std::as_const(m_connections)) {
        if (QSqlDatabase::contains(name))
            QSqlDatabase::database(name, false).close();
    }
    // The drop is attempted only when the constructor recorded no reason. The server connection
    // was closed by the loop above, so it is fetched by name without opening and then reopened.
    if (m_mariadb && m_unavailable.isEmpty()) {
        QSqlDatabase server = QSqlDatabase::database(m_connectionPrefix + u"_server"_s, false);
        if (server.open()) {
            try {
                // A failed drop only produces a warning, because an exception must not leave a
                // destructor.
                run(server, u"DROP DATABASE IF EXISTS `"_s + m_name + u"`"_s);
            } catch (const DbError &e) {
                qWarning("could not drop test database: %s", qPrintable(e.userText()));
            }
            server.close();
        }
    }
    // Names are removed last, after every QSqlDatabase copy made here, including the server's
    // local one, has been closed or has gone out of scope.
    for (const QString &name : std::as_const(m_connections)) {
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
    }
}

// Each call registers and removes its own temporary connection name, so nothing is added to
// m_connections. The inner block destroys the QSqlDatabase copy before removeDatabase runs. A node
// that cannot be opened counts as not having the database.
bool TestDatabase::waitForDatabaseOn(int node) const
{
    // A read waits there until the node applied what the cluster committed
    // before it (wsrep_sync_wait), the new database included.
    const QString name = m_connectionPrefix + u"_node"_s + QString::number(node);
    bool found = false;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(u"QMYSQL"_s, name);
        const InstallSettings s = mariaDbSettings(m_ports.at(node));
        other.setHostName(s.host);
        other.setPort(s.port);
        other.setUserName(s.user);
        other.setPassword(s.password);
        if (other.open()) {
            found = exists(other,
                           u"SELECT 1 FROM information_schema.SCHEMATA "
                           "WHERE SCHEMA_NAME = ?"_s,
                           {m_name});
            other.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

// The node is taken modulo nodeCount, so on a two-node cluster node 2 goes back to node 0. On
// SQLite the node is ignored and every connection gets the file path derived from folder() and the
// name.
QSqlDatabase TestDatabase::openConnection(const QString &connectionName, int node) const
{
    if (m_mariadb) {
        return openSharedDatabase(connectionName, mariaDbSettings(m_ports.at(node % nodeCount())),
                                  folder(), m_name);
    }
    // Where a program started on folder() looks for it.
    return openSqliteFile(connectionName, sqliteDatabasePath(folder(), m_name), false);
}

QSqlDatabase TestDatabase::openSecondConnection()
{
    // The server connection is the first of the list, so the first database
    // connection goes to node 0, the second to node 1...
    return openConnectionOnNode(int(m_connections.size()) - (m_mariadb ? 1 : 0));
}

QSqlDatabase TestDatabase::openConnectionOnNode(int node)
{
    // The suffix is the count of names registered so far, so names never repeat within one
    // fixture. With the server connection registered first, the first database connection is named
    // testdb_<id>_1.
    const QString name = m_connectionPrefix + u"_"_s + QString::number(m_connections.size());
    m_connections << name;
    return openConnection(name, m_mariadb ? node : 0);
}

void TestDatabase::writeProgramFolder(const QString &programFolder, int node) const
{
    QDir(programFolder).mkpath(u"Datos/BD"_s);
    QByteArray ini = "[database]\n";
    if (m_mariadb) {
        const InstallSettings s = mariaDbSettings(m_ports.at(node % nodeCount()));
        // Values are written unquoted, one key per line, under the [database] section. The port is
        // written in decimal.
        ini += "driver=mariadb\nhost=" + s.host.toUtf8() + "\nport=" + QByteArray::number(s.port) +
               "\nuser=" + s.user.toUtf8() + "\npassword=" + s.password.toUtf8() + "\n";
    } else {
        ini += "driver=sqlite\n";
    }
    writeFile(programFolder + u"/Datos/BD/SIS_BD.ini"_s, ini);
    // This file holds only the database name, encoded as Latin-1 and followed by CRLF.
    writeFile(programFolder + u"/Datos/BD/SIS_BD_CFGCN.cbd"_s, m_name.toLatin1() + "\r\n");
}

} // namespace quendra::test
