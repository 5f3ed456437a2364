/*
 * Sets up a fixture for the web export tests. WebServers reads the FTP, FTPS and HTTP test
 * servers' ports, credentials and folders from environment variables, and gives a reason when a
 * required one is missing. ExportSite writes an ini that points export at those local servers,
 * gives each run its own remote directory, and fills the tables the export reads with fixed rows,
 * including text with quotes, backslashes and line breaks. LoadedDump feeds an SQL dump to the
 * mariadb client, loading it into a fresh database that holds only the REX tables. rowTexts turns
 * query rows into comparable strings, and the dump's database is dropped when the LoadedDump is
 * destroyed.
 */
#include "ExportSite.h"

#include "TestDatabase.h"

#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/InstallationKey.h"
#include "frame/Secrets.h"
#include "schema/DdlRenderer.h"
#include "schema/Tables.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// An unset variable gives an empty string, so a missing port converts to 0 and a missing path
// stays empty.
QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

} // namespace

WebServers::WebServers()
{
    ftpPort = env("QUENDRA_TEST_FTP_PORT").toInt();
    ftpsPort = env("QUENDRA_TEST_FTPS_PORT").toInt();
    ftpUser = env("QUENDRA_TEST_FTP_USER");
    ftpPassword = env("QUENDRA_TEST_FTP_PASSWORD");
    ftpRoot = env("QUENDRA_TEST_FTP_ROOT");
    ftpsCa = env("QUENDRA_TEST_FTPS_CA");
    httpPort = env("QUENDRA_TEST_HTTP_PORT").toInt();
    httpRequests = env("QUENDRA_TEST_HTTP_REQUESTS");
    // Availability depends only on the ports, the FTP root and the HTTP request folder; the user,
    // password and CA file may be empty.
    if (ftpPort == 0 || ftpsPort == 0 || ftpRoot.isEmpty() || httpPort == 0 ||
        httpRequests.isEmpty())
        unavailable = u"the FTP and HTTP test servers are not running "
                      "(QUENDRA_TEST_FTP_PORT etc., set by scripts/test.sh)"_s;
}

int WebServers::closedPort()
{
    // A port the system hands out and that is closed again at once.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the system choose a free loopback port, and getsockname reads it
    // back. After close nothing listens there, so a connection to it is refused.
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Reads every .json file in the httpRequests folder in name order and keeps those whose path
// contains the folder followed by a slash. A file that cannot be opened is skipped, and one that
// is not valid JSON yields an empty object with no path, which never matches.
QList<QJsonObject> WebServers::importCalls(const QString &folder) const
{
    QList<QJsonObject> out;
    const QDir dir(httpRequests);
    for (const QString &name : dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject call = QJsonDocument::fromJson(file.readAll()).object();
        if (call.value(u"path"_s).toString().contains(folder + u'/'))
            out << call;
    }
    return out;
}

ExportSite::ExportSite() : m_folder(std::make_unique<ProgramFolder>())
{
    // When a server or the folder is unavailable, nothing is written and no rows are added, so
    // callers check unavailable() first.
    if (!unavailable().isEmpty())
        return;
    // The programs read these too, so a window opened on the folder sends there.
    m_folder->writeIni("[export]\nftp_host=127.0.0.1\nweb_address=http://127.0.0.1:" +
                       QByteArray::number(m_servers.httpPort) + "\n");
    // The settings are loaded only after the ini is written, so they include the export section.
    m_settings = InstallSettings::load(m_folder->wdir());
    // Values sealed below with InstallationKey::key() use the key file of this folder.
    InstallationKey::useFile(InstallationKey::pathIn(m_folder->wdir()));
    // Distinct per run: both engines' suites use the one server at once.
    m_remote = u"/run_%1"_s.arg(QRandomGenerator::global()->generate64(), 0, 36);
    // A random base-36 directory under the FTP root, created before any upload so uploads have a
    // place to land.
    QDir().mkpath(m_servers.ftpRoot + m_remote);
    addRows();
}

// Server problems are reported before the folder's.
QString ExportSite::unavailable() const
{
    if (!m_servers.unavailable.isEmpty())
        return m_servers.unavailable;
    return m_folder->unavailable();
}

// The path on the FTP server's own disk of a file uploaded into this run's directory.
QString ExportSite::remotePath(const QString &name) const
{
    return m_servers.ftpRoot + m_remote + u'/' + name;
}

WebExport::Setup ExportSite::setup() const
{
    WebExport::Setup s;
    s.wdir = m_folder->wdir();
    s.dataSourceName = m_folder->dataSourceName();
    s.settings = m_settings;
    s.installationKey = InstallationKey::key();
    // The lambda captures copies of the settings, folder and source, so the connect function does
    // not depend on this ExportSite object staying alive.
    s.connect = [settings = m_settings, wdir = s.wdir,
                 source = s.dataSourceName](const QString &name) {
        return openSharedDatabase(name, settings, wdir, source);
    };
    return s;
}

void ExportSite::setFtp(int port, const QString &password)
{
    // With no WHERE this updates every DAT_SPMT row, which after addRows is the single row it
    // inserted. The password is sealed the same way addRows seals it.
    run(db(), u"UPDATE DAT_SPMT SET PSRV_PMT = ?, PFTP_PMT = ?"_s,
        {port, Secrets::seal(InstallationKey::key(), password)});
}

QList<int> ExportSite::stagedRows() const
{
    QList<int> out;
    // Returns the staging-table row counts in a fixed order: REX_CMP, REX_CDE, then REX_FAC.
    for (const QString &table : {u"REX_CMP"_s, u"REX_CDE"_s, u"REX_FAC"_s})
        out << scalar(db(), u"SELECT COUNT(*) FROM "_s + table).toInt();
    return out;
}

QStringList ExportSite::leftFiles() const
{
    // The files whose names start with exp_ that are still in the program folder.
    return QDir(m_folder->wdir()).entryList({u"exp_*"_s}, QDir::Files);
}

void ExportSite::addRows()
{
    const QSqlDatabase d = db();
    // Each listed table is emptied first, so every site starts from the same rows whatever earlier
    // tests left in the shared database.
    for (const QString &table :
         {u"DAT_CMP"_s, u"DAT_SPMT"_s, u"DAT_TRN"_s, u"DAT_MSS"_s, u"DAT_DVY"_s, u"DAT_CLT"_s,
          u"DAT_CCMP"_s, u"DAT_NCF"_s, u"NCF_CTL"_s, u"DAT_FAC"_s, u"DAT_CDE"_s})
        run(d, u"DELETE FROM "_s + table);
    // Text with quotes, backslashes, CR LF and non-ASCII letters is bound as parameters, so the
    // output must escape it correctly.
    run(d,
        u"INSERT INTO DAT_CMP (NOM_CMP, RNC_CMP, SCR_CMP, DIR_CMP, TEL1_CMP, EMAIL_CMP) "
        "VALUES (?, '101-23456-7', ?, ?, '(809)555-0101', 'caja@ejemplo.do')"_s,
        {u"Café \"El Rincón\" d'Ana"_s, u"Sucursal Piantini"_s,
         u"C/ José Martí #5\\B, 2do piso\r\nSanto Domingo"_s});
    // The parameters row carries the FTP test port, user, sealed password and this run's remote
    // directory.
    run(d,
        u"INSERT INTO DAT_SPMT (COD_SCS, DSRV_PMT, PSRV_PMT, UFTP_PMT, PFTP_PMT, MDIR_PMT, "
        "COD_EDM) VALUES (?, 'reportes.invalid', ?, ?, ?, ?, 1)"_s,
        {Branch, m_servers.ftpPort, m_servers.ftpUser,
         Secrets::seal(InstallationKey::key(), m_servers.ftpPassword), m_remote});
    run(d, u"INSERT INTO DAT_TRN (ID_TRN, NOM_TRN, COD_EDM) VALUES (1, 'MAÑANA', 1), "
           "(2, 'NOCHE', 1)"_s);
    // addUser returns the new user's id, which later rows store as the first and second user.
    const int cashier = m_folder->addUser(u"CAJERA"_s, u"Clave.Cajera1"_s, 3);
    run(d, u"UPDATE DAT_USR SET NMR_USR = ? WHERE ID_USR = ?"_s, {u"María O'Brien"_s, cashier});
    const int supervisor = m_folder->addUser(u"SUPER"_s, u"Clave.Super1"_s, 2);
    run(d, u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, COD_EDM) VALUES (4, ?, 1)"_s,
        {u"TERRAZA \"VIP\""_s});
    run(d, u"INSERT INTO DAT_DVY (ID_DVY, NOM_DVY, COD_EDM) VALUES (6, ?, 1)"_s,
        {u"Ramón \\ Peña"_s});
    run(d,
        u"INSERT INTO DAT_CLT (ID_CLT, NOM_CLT, DCL_CLT, COD_EDM) VALUES (8, ?, "
        "'00112345678', 1)"_s,
        {u"José \"Pepe\" D'Óleo \\ Jr."_s});
    run(d,
        u"INSERT INTO DAT_CCMP (ID_CCMP, NOM_CCMP, DCL_CCMP, COD_EDM) VALUES (9, ?, "
        "'101234567', 1)"_s,
        {u"Distribuidora Ñandú \\\\ S.R.L."_s});
    // Two sequences with three numbers already marked used; their fixed keys 11, 12 and 13 are
    // what the invoices store in COD_NCCL.
    run(d, u"INSERT INTO DAT_NCF (ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM) "
           "VALUES (1, 'B01', 1, 100, 0, 0, 1), (2, 'B02', 2, 100, 0, 0, 1)"_s);
    run(d, u"INSERT INTO NCF_CTL (ID_NCCL, COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES "
           "(11, 1, 'B0100000001', 1, 1), (12, 2, 'B0200000001', 1, 1), "
           "(13, 1, 'B0100000002', 1, 1)"_s);
    // Holds only the fields that differ between invoice rows; the INSERT fixes everything else.
    struct Invoice
    {
        const char *idn;
        int kind, table, delivery;
        QDate date;
        int customer, company, receipt;
        double total, discount;
        const char *state;
        int shift;
    };
    // The rows differ in kind, table or delivery, customer, company, receipt key, total, state,
    // shift and date, and 0 is stored where a row has no reference.
    const Invoice invoices[] = {
        {"20240502-1", 2, 0, 6, QDate(2024, 5, 2), 8, 9, 11, 1234.56, 10.5, "FC", 1},
        {"20240503-1", 1, 4, 0, QDate(2024, 5, 3), 8, 9, 12, 99.99, 0, "FC", 2},
        {"20240507-1", 1, 4, 0, QDate(2024, 5, 7), 0, 0, 0, 0.0001, 0, "AN", 2},
        {"20240430-1", 2, 0, 6, QDate(2024, 4, 30), 8, 0, 13, 50, 0, "FC", 1},
        {"20240508-1", 2, 0, 6, QDate(2024, 5, 8), 8, 0, 0, 75, 0, "FC", 1},
    };
    for (const Invoice &i : invoices) {
        run(d,
            u"INSERT INTO DAT_FAC (IDN_FAC, COD_TFC, COD_MSS, COD_DVY, TDE_FAC, FCH_FAC, HRA_FAC, "
            "HRA2_FAC, COD_CLT, COD_CCMP, COD_NCCL, DIR_FAC, STOT_FAC, DES_FAC, IMP_FAC, "
            "TOT_FAC, PEF_FAC, NTR_FAC, FTR_FAC, EST_FAC, COD_TRN, COD_CJA, COD_USR1, COD_USR2, "
            "VDF_FAC, COD_EDM) VALUES (?, ?, ?, ?, 45, ?, '10:05:00 a.m.', '10:50:00 a.m.', ?, ?, "
            "?, ?, ?, ?, 18, ?, ?, '    -    -    -    ', '  -  ', ?, ?, 1, ?, ?, 25, 1)"_s,
            {QString::fromLatin1(i.idn), i.kind, i.table, i.delivery, i.date, i.customer, i.company,
             i.receipt, u"Calle 1ra \\ esq. 'B'"_s, i.total, i.discount, i.total, i.total,
             QString::fromLatin1(i.state), i.shift, cashier, i.shift == 2 ? supervisor : 0});
    }
    // Three DAT_CDE rows on different dates; only the second one has the supervisor as its second
    // user.
    run(d,
        u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, MTE_CDE, MPG_CDE, MTT_CDE, BEF_FAC, "
        "BTR_FAC, NPE_FAC, VPE_FAC, NDC_FAC, VDC_FAC, COD_USR1, COD_USR2, EST_CDE, COD_EDM) "
        "VALUES (?, 1, 1, 1500.25, 100, 250.5, 1400.25, 250.5, 2, 80, 1, 35.75, ?, 0, 1, 1), "
        "(?, 2, 1, 10, 0, 0, 10, 0, 0, 0, 0, 0, ?, ?, 0, 1), "
        "(?, 1, 1, 5, 0, 0, 5, 0, 0, 0, 0, 0, ?, 0, 1, 1)"_s,
        {QDate(2024, 5, 1), cashier, QDate(2024, 5, 7), cashier, supervisor, QDate(2024, 5, 9),
         cashier});
}

// Joins each row's columns with |, writing NULL for null values and ISO text for dates, so tests
// compare rows as plain strings.
QStringList rowTexts(const QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q = run(db, sql);
    while (q.next()) {
        QStringList row;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                row << u"NULL"_s;
            else if (v.typeId() == QMetaType::QDate)
                row << v.toDate().toString(Qt::ISODate);
            else
                row << v.toString();
        }
        out << row.join(u'|');
    }
    return out;
}

QString LoadedDump::unavailable()
{
    // Only the port variable is checked; host, user and password are read from TestDatabase later.
    if (qEnvironmentVariableIsEmpty("QUENDRA_TEST_MARIADB_PORT"))
        return u"loading a dump back needs the MariaDB test server (QUENDRA_TEST_MARIADB_*)"_s;
    return {};
}

LoadedDump::LoadedDump(const QByteArray &sql)
{
    // One random base-36 name serves as both the database name and the Qt connection name, so
    // concurrent runs share neither.
    m_name = u"quendra_load_%1"_s.arg(QRandomGenerator::global()->generate64(), 0, 36);
    m_connection = m_name;
    QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, m_connection);
    server.setHostName(test::TestDatabase::mariaDbHost());
    server.setPort(test::TestDatabase::mariaDbPort());
    server.setUserName(test::TestDatabase::mariaDbUser());
    server.setPassword(test::TestDatabase::mariaDbPassword());
    // If open fails, m_error is set and nothing is created; the destructor then finds no open
    // connection and drops nothing.
    if (!server.open()) {
        m_error = server.lastError().text();
        return;
    }
    run(server, u"CREATE DATABASE `"_s + m_name + u"` CHARACTER SET utf8mb4"_s);
    // USE makes the CREATE TABLE statements below run in the new database; the client process gets
    // the name as its own argument.
    run(server, u"USE `"_s + m_name + u'`');
    const schema::DdlRenderer ddl(Engine::MariaDb);
    // Only the three REX tables are created, rendered for MariaDB from the schema definitions, and
    // the dump loads into them.
    for (const char *table : {"REX_CMP", "REX_CDE", "REX_FAC"})
        run(server, ddl.createTable(*schema::findTable(table)));

    // The password reaches the client through a temporary option file instead of the command line;
    // the file exists until the constructor returns.
    QTemporaryFile options;
    options.open();
    options.write("[client]\npassword=\"" + test::TestDatabase::mariaDbPassword().toUtf8() +
                  "\"\n");
    options.flush();
    QProcess client;
    // --protocol=TCP makes the client use the given host and port instead of a local socket.
    client.start(u"mariadb"_s, {u"--defaults-extra-file="_s + options.fileName(),
                                u"--user="_s + test::TestDatabase::mariaDbUser(),
                                u"--host="_s + test::TestDatabase::mariaDbHost(),
                                u"--port="_s + QString::number(test::TestDatabase::mariaDbPort()),
                                u"--protocol=TCP"_s, u"--default-character-set=utf8mb4"_s, m_name});
    client.write(sql);
    client.closeWriteChannel();
    // A run that has not finished within 60 seconds or exits non-zero leaves the client's stderr
    // in m_error; no exception is thrown.
    if (!client.waitForFinished(60000) || client.exitCode() != 0)
        m_error = u"mariadb: "_s + QString::fromUtf8(client.readAllStandardError());
}

LoadedDump::~LoadedDump()
{
    {
        // The inner scope ends this handle before removeDatabase, which expects no live copies of
        // the connection. The drop runs only when the constructor's open had succeeded.
        QSqlDatabase server = QSqlDatabase::database(m_connection, false);
        if (server.isOpen())
            server.exec(u"DROP DATABASE IF EXISTS `"_s + m_name + u'`');
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QStringList LoadedDump::rows(const QString &sql) const
{
    // Passing false reuses the existing connection without trying to open it again.
    return rowTexts(QSqlDatabase::database(m_connection, false), sql);
}
