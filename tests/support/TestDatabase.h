#pragma once

#include "frame/Db.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace quendra::test {

// A fresh, empty database on the engine chosen by QUENDRA_TEST_ENGINE:
// "sqlite" (default) gives a new file in a temporary folder; "mariadb" gives a
// new database with a unique name on the server of QUENDRA_TEST_MARIADB_HOST /
// _PORT / _USER / _PASSWORD, dropped again when the fixture goes away;
// "galera" the same on the cluster whose nodes listen on the ports of
// QUENDRA_TEST_GALERA_PORTS (comma-separated), each further connection on the
// next node, so two connections of a test are on different nodes.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // Empty when usable; otherwise why not, for QSKIP.
    QString unavailable() const { return m_unavailable; }
    bool isMariaDb() const { return m_mariadb; }
    bool isCluster() const { return m_ports.size() > 1; }
    int nodeCount() const { return int(m_ports.size()); }
    Engine engine() const { return m_mariadb ? Engine::MariaDb : Engine::Sqlite; }
    QSqlDatabase db() const { return m_db; }
    // The database's name: the catalog on MariaDB, the file's base name on SQLite.
    QString name() const { return m_name; }
    // A folder of the fixture's own, for files a test needs (shift files, program folders).
    QString folder() const { return m_dir.path(); }

    // Another connection to the same database, as a second workstation would have.
    QSqlDatabase openSecondConnection();
    // A connection to node `node` (0-based) of the cluster; node 0 elsewhere.
    QSqlDatabase openConnectionOnNode(int node);
    // A connection for another thread, opened there under a name of the
    // caller's; that thread closes and removes it.
    QSqlDatabase openConnectionInThisThread(const QString &connectionName, int node = 0) const
    {
        return openConnection(connectionName, node);
    }

    // Writes FOLDER/Datos/BD/SIS_BD.ini and SIS_BD_CFGCN.cbd naming this engine,
    // so a program or tool started on FOLDER reaches this database (on SQLite,
    // the file FOLDER/Datos/BD/<name>.db, which the tool creates).
    // On a cluster the program folder points at node `node`.
    void writeProgramFolder(const QString &programFolder, int node = 0) const;

    static QString mariaDbHost();
    static int mariaDbPort();
    static QString mariaDbUser();
    static QString mariaDbPassword();

private:
    QSqlDatabase openConnection(const QString &connectionName, int node = 0) const;
    bool waitForDatabaseOn(int node) const;

    QTemporaryDir m_dir;
    bool m_mariadb = false;
    QString m_name;
    QString m_unavailable;
    QString m_connectionPrefix;
    QStringList m_connections;
    QList<int> m_ports;
    QSqlDatabase m_db;
};

} // namespace quendra::test

// Skips the current test function when the chosen engine is not reachable.
#define QUENDRA_REQUIRE_DATABASE(fixture)                                                          \
    do {                                                                                           \
        if (!(fixture).unavailable().isEmpty())                                                    \
            QSKIP(qPrintable((fixture).unavailable()));                                            \
    } while (false)
