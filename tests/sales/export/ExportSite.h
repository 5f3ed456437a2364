#pragma once

#include "ProgramFolder.h"

#include "export/WebExport.h"

#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

// The servers the test script starts for the web export (QUENDRA_TEST_FTP_*,
// QUENDRA_TEST_HTTP_*): empty `unavailable` when they are all there.
struct WebServers
{
    WebServers();
    QString unavailable;
    int ftpPort = 0;
    int ftpsPort = 0;
    QString ftpUser;
    QString ftpPassword;
    QString ftpRoot;
    QString ftpsCa;
    int httpPort = 0;
    QString httpRequests;

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();
    // The import calls that went to a path under `folder`, oldest first.
    QList<QJsonObject> importCalls(const QString &folder) const;
};

// A restaurant's program folder on the engine under test, with a company,
// cash counts and invoices from late April to mid May 2024 whose names carry
// quotes, accents and backslashes, and web export parameters that point at
// the test servers, into a remote folder of its own.
class ExportSite
{
public:
    static constexpr int Branch = 3;

    ExportSite();

    QString unavailable() const;
    ProgramFolder &folder() { return *m_folder; }
    QSqlDatabase db() const { return m_folder->db(); }
    const WebServers &servers() const { return m_servers; }
    // "/run_<n>" on the FTP server, created empty.
    const QString &remoteFolder() const { return m_remote; }
    QString remotePath(const QString &name) const;

    // What the window would hand to the export.
    quendra::WebExport::Setup setup() const;
    quendra::InstallSettings &settings() { return m_settings; }
    void setFtp(int port, const QString &password);

    // The staging tables' row counts, REX_CMP, REX_CDE, REX_FAC.
    QList<int> stagedRows() const;
    // Files the export left in the program folder.
    QStringList leftFiles() const;

private:
    void addRows();

    WebServers m_servers;
    std::unique_ptr<ProgramFolder> m_folder;
    quendra::InstallSettings m_settings;
    QString m_remote;
};

// A fresh MariaDB database holding only the three staging tables, loaded
// with a dump through the server's own client: what the web server does.
class LoadedDump
{
public:
    // Empty when the MariaDB test server is not there.
    static QString unavailable();
    explicit LoadedDump(const QByteArray &sql);
    ~LoadedDump();
    LoadedDump(const LoadedDump &) = delete;
    LoadedDump &operator=(const LoadedDump &) = delete;

    // The client's complaint, empty when it loaded everything.
    const QString &error() const { return m_error; }
    // The rows of a query, each as "a|b|c" with money shown with four decimals.
    QStringList rows(const QString &sql) const;

private:
    QString m_name;
    QString m_connection;
    QString m_error;
};

// Rows of a query as "a|b|c": dates ISO, numbers as the engines agree on them.
QStringList rowTexts(const QSqlDatabase &db, const QString &sql);
