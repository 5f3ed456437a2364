/*
 * Implements the quendra-db command-line tool. parse turns the arguments into a Request, and run
 * sets the folder's installation key, dispatches on the command and turns the known exception
 * types into "Error:" lines with exit code 1. Bad usage returns 2. Commands that touch the
 * database go through openShared, which sets m_description, the database label used in their
 * messages. The ecf-certificate and account commands read secrets through m_readSecret, never from
 * the command line.
 */
#include "DbTool.h"

#include "ClusterCheck.h"
#include "DatabaseAccount.h"
#include "Initializer.h"
#include "InstallationCheck.h"
#include "StockCheckCommand.h"
#include "audit/dgii/files/TaxFileCommand.h"
#include "ecf/DocumentSigner.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/InstallSettings.h"
#include "frame/InstallationKey.h"
#include "frame/SchemaVersion.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

// Each connection has a fixed name, so the shared database, the server-level connection used for
// creation and the local shift file do not replace one another.
const QString kSharedConnection = u"quendra-db"_s;
const QString kServerConnection = u"quendra-db-server"_s;
const QString kShiftConnection = u"quendra-db-lpm"_s;

QString quotedIdentifier(const QString &name)
{
    // Backticks inside the name are doubled, so a name such as a`b becomes `a``b`.
    return u'`' + QString(name).replace(u"`"_s, u"``"_s) + u'`';
}

} // namespace

DbTool::DbTool(QString defaultFolder, QTextStream &out, QTextStream &err)
    : m_defaultFolder(std::move(defaultFolder)), m_out(out), m_err(err)
{
}

int DbTool::usage()
{
    m_err << u"Uso: quendra-db init [--demo] [--admin-password CONTRASEÑA] [CARPETA]\n"
             "     quendra-db version [CARPETA]\n"
             "     quendra-db check-stock [--reparar] [CARPETA]\n"
             "     quendra-db dgii 607|608 AAAA-MM [--salida ARCHIVO] [CARPETA]\n"
             "     quendra-db check-cluster [CARPETA]\n"
             "     quendra-db account [--admin USUARIO] [--account CUENTA] [--host EQUIPOS] "
             "[CARPETA]\n"
             "     quendra-db ecf-certificate ARCHIVO [CARPETA]\n"
             "CARPETA es la carpeta de los programas (la de quendra-db si se omite).\n"
             "account crea en MariaDB la cuenta de los programas, con derechos solo sobre su "
             "base de datos y una contraseña generada que se guarda en SIS_BD.ini; la "
             "contraseña de USUARIO (root si se omite) se pide aparte.\n"
             "ecf-certificate guarda en SIS_BD.ini el certificado .p12 que firma los "
             "comprobantes electrónicos y su clave (pedida aparte) sellada con la llave de la "
             "instalación."_s
          << Qt::endl;
    // Exit code 2 means bad usage, separate from 1 for a failed command and
    // ClusterCheck::kProblems (3).
    return 2;
}

bool DbTool::parse(const QStringList &arguments, Request *request)
{
    if (arguments.isEmpty())
        return false;
    request->command = arguments.first();
    const bool init = request->command == u"init"_s;
    const bool account = request->command == u"account"_s;
    const bool stock = request->command == u"check-stock"_s;
    const bool tax = request->command == u"dgii"_s;
    const bool certificate = request->command == u"ecf-certificate"_s;
    const bool cluster = request->command == u"check-cluster"_s;
    // An unknown command is rejected before any option is looked at.
    if (!init && !account && !stock && !tax && !certificate && !cluster &&
        request->command != u"version"_s)
        return false;
    // Options of one command that take a value.
    const QList<std::pair<QString, QString *>> valued = {
        {u"--admin-password"_s, init ? &request->adminPassword : nullptr},
        {u"--admin"_s, account ? &request->serverAdmin : nullptr},
        {u"--account"_s, account ? &request->account : nullptr},
        {u"--host"_s, account ? &request->hostMask : nullptr},
        {u"--salida"_s, tax ? &request->output : nullptr},
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const auto option = std::find_if(valued.cbegin(), valued.cend(),
                                         [&a](const auto &o) { return o.first == a && o.second; });
        if (init && a == u"--demo"_s) {
            request->demo = true;
        } else if (stock && a == u"--reparar"_s) {
            request->repair = true;
        } else if (option != valued.cend()) {
            // A valued option needs a following, non-empty argument. For example, "account
            // --admin" with nothing after it makes parse fail.
            if (++i >= arguments.size() || arguments[i].isEmpty())
                return false;
            *option->second = arguments[i];
        } else if (tax && request->taxFile.size() < 2 && !a.startsWith(u'-')) {
            request->taxFile << a;
        } else if (certificate && request->certificate.isEmpty() && !a.startsWith(u'-')) {
            // The path is made absolute against the current directory now, so it does not depend
            // on the folder given later.
            request->certificate = QFileInfo(a).absoluteFilePath();
        } else if (a.startsWith(u'-') || !request->folder.isEmpty()) {
            return false;
        } else {
            request->folder = a;
        }
    }
    if ((tax && request->taxFile.size() < 2) || (certificate && request->certificate.isEmpty()))
        return false;
    if (request->folder.isEmpty())
        request->folder = m_defaultFolder;
    // A relative folder, like the default one, is resolved against the current directory.
    request->folder = QDir(request->folder).absolutePath();
    return true;
}

int DbTool::run(const QStringList &arguments)
{
    Request request;
    if (!parse(arguments, &request))
        return usage();
    try {
        // Digests of master keys are keyed with this folder's installation key.
        InstallationKey::useFile(InstallationKey::pathIn(request.folder));
        if (request.command == u"account"_s)
            return account(request);
        if (request.command == u"init"_s)
            return init(request);
        if (request.command == u"check-stock"_s)
            return checkStock(request);
        if (request.command == u"dgii"_s)
            return taxFile(request);
        if (request.command == u"ecf-certificate"_s)
            return certificate(request);
        if (request.command == u"check-cluster"_s)
            return checkCluster(request);
        // Only known commands pass parse, so anything left at this point is "version".
        return version(request);
    } catch (const DbError &e) {
        m_err << u"Error: "_s << e.userText() << Qt::endl;
    } catch (const ConfigError &e) {
        m_err << u"Error: "_s << e.message() << Qt::endl;
    } catch (const std::exception &e) {
        m_err << u"Error: "_s << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    // Reached only after one of the catches above has printed its message.
    return 1;
}

QSqlDatabase DbTool::openShared(const QString &folder, bool create)
{
    const InstallSettings settings = InstallSettings::load(folder);
    const QString name = readDataSourceName(folder);
    // Set before anything is opened, so messages that follow name the database even if opening it
    // fails.
    m_description = u"\"%1\" (%2)"_s.arg(name, settings.driver);
    if (settings.driver == u"sqlite"_s) {
        // The name becomes a file name under Datos/BD; it must not lead elsewhere.
        if (name.contains(u'/') || name.contains(u'\\') || name == u"."_s || name == u".."_s)
            throw ConfigError(u"El nombre de la base de datos \"%1\" de %2 no es valido para "
                              "un archivo SQLite."_s.arg(name, configFilePath(folder)));
        return openSqliteFile(kSharedConnection, sqliteDatabasePath(folder, name), !create);
    }
    // Only init creates a database. It first connects to the server with no database selected and
    // runs CREATE DATABASE IF NOT EXISTS with utf8mb4. The block ends the handle before the
    // connection is removed.
    if (settings.driver == u"mariadb"_s && create) {
        {
            QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, kServerConnection);
            server.setHostName(settings.host);
            server.setPort(settings.port);
            server.setUserName(settings.user);
            server.setPassword(settings.password);
            if (!server.open())
                throw DbError(u"No se pudo conectar al servidor MariaDB %1:%2."_s.arg(settings.host)
                                  .arg(settings.port),
                              server.lastError().text());
            quendra::run(server, u"CREATE DATABASE IF NOT EXISTS "_s + quotedIdentifier(name) +
                                     u" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"_s);
            server.close();
        }
        QSqlDatabase::removeDatabase(kServerConnection);
    }
    return openSharedDatabase(kSharedConnection, settings, folder, name);
}

int DbTool::init(const Request &request)
{
    const QSqlDatabase db = openShared(request.folder, true);
    InitOptions options;
    options.demo = request.demo;
    options.adminPassword = request.adminPassword;
    // initialize either creates the schema or upgrades it, and fromVersion tells which of the
    // three messages below applies.
    const InitResult result = initialize(db, options);

    if (result.created)
        m_out << u"Base de datos %1 creada con la version %2 del esquema."_s.arg(m_description)
                     .arg(kSchemaVersion)
              << Qt::endl;
    else if (result.fromVersion < kSchemaVersion)
        m_out << u"Base de datos %1 actualizada de la version %2 a la %3 del esquema."_s
                     .arg(m_description)
                     .arg(result.fromVersion)
                     .arg(kSchemaVersion)
              << Qt::endl;
    else
        m_out << u"La base de datos %1 ya estaba en la version %2 del esquema."_s.arg(m_description)
                     .arg(kSchemaVersion)
              << Qt::endl;
    if (request.demo)
        m_out << (result.demoAdded ? u"Se agregaron los datos de demostracion."_s
                                   : u"No se agregaron datos de demostracion: la base de datos ya "
                                     "tiene productos, mesas o comprobantes."_s)
              << Qt::endl;
    // The admin message depends on the password source: a supplied password gives only the short
    // notice, and a generated one is printed once here.
    if (result.adminCreated && result.generatedPassword.isEmpty())
        m_out << u"Se creo el administrador (ADMIN) con la contraseña indicada."_s << Qt::endl;
    if (!result.generatedPassword.isEmpty())
        m_out << u"Contraseña del administrador (ADMIN): %1 — guárdela, no se volverá a mostrar."_s
                     .arg(result.generatedPassword)
              << Qt::endl;

    // afterInit runs first, then the local shift file is initialized from the shared database, and
    // closeFilesToOthers and warnShippedPassword run only once that file exists.
    InstallationCheck check(request.folder, m_out, m_err);
    check.afterInit(db);

    const InstallSettings settings = InstallSettings::load(request.folder);
    const QSqlDatabase lpm = openSqliteFile(kShiftConnection, settings.shiftFile, false);
    initializeLocalShiftFile(lpm, db);
    m_out << u"Archivo local de turno listo: %1"_s.arg(settings.shiftFile) << Qt::endl;
    check.closeFilesToOthers();
    check.warnShippedPassword();
    return 0;
}

int DbTool::account(const Request &request)
{
    // Without a secret reader, the command throws ConfigError, which run reports with exit code 1.
    if (!m_readSecret)
        throw ConfigError(u"No hay forma de pedir la contraseña del administrador del servidor."_s);
    DatabaseAccount::Request r;
    r.folder = request.folder;
    r.adminUser = request.serverAdmin;
    r.account = request.account;
    r.hostMask = request.hostMask;
    // The admin password is prompted for here and goes only into the request passed to
    // DatabaseAccount::create.
    r.adminPassword =
        m_readSecret(u"Contraseña de %1 en el servidor MariaDB: "_s.arg(request.serverAdmin));
    const DatabaseAccount::Result result = DatabaseAccount::create(r);
    m_out << u"Cuenta '%1'@'%2' creada con todos los derechos sobre la base de datos \"%3\" y "
             "ninguno sobre otras. Su contraseña generada se guardo en %4; copie ese archivo a "
             "cada estacion."_s.arg(result.account, result.hostMask, result.database,
                                    InstallSettings::iniPath(request.folder))
          << Qt::endl;
    return 0;
}

int DbTool::version(const Request &request)
{
    const QSqlDatabase db = openShared(request.folder, false);
    m_out << u"Version del esquema en la base de datos %1: %2"_s.arg(m_description)
                 .arg(storedVersion(db))
          << Qt::endl
          << u"Version del esquema que admite este programa: %1"_s.arg(kSchemaVersion) << Qt::endl;
    InstallationCheck(request.folder, m_out, m_err).warnShippedPassword();
    return 0;
}

int DbTool::checkStock(const Request &request)
{
    const QSqlDatabase db = openShared(request.folder, false);
    return StockCheckCommand::run(db, request.repair, m_description, m_out, m_err);
}

int DbTool::checkCluster(const Request &request)
{
    const QSqlDatabase db = openShared(request.folder, false);
    return ClusterCheck::run(db, m_description, m_out);
}

int DbTool::taxFile(const Request &request)
{
    auto file =
        taxreports::TaxFileCommand::parse(request.taxFile.value(0), request.taxFile.value(1));
    if (!file) {
        m_err << u"Error: indique 607 o 608 y el mes como AAAA-MM (por ejemplo 2026-01)."_s
              << Qt::endl;
        // An invalid type or month prints a specific error, then the usage text, and so returns 2.
        return usage();
    }
    file->output = request.output;
    file->legalTipSurcharge = InstallSettings::load(request.folder).legalTipSurcharge;
    const QSqlDatabase db = openShared(request.folder, false);
    const int stored = storedVersion(db);
    // An older schema is refused with exit code 1. A current or newer one goes on to the report.
    if (stored < kSchemaVersion) {
        m_err << u"Error: la base de datos %1 está en la versión %2 del esquema. Ejecute "
                 "quendra-db init para actualizarla."_s.arg(m_description)
                     .arg(stored)
              << Qt::endl;
        return 1;
    }
    return taxreports::TaxFileCommand::run(db, *file, m_out, m_err);
}

} // namespace quendra::schema

namespace quendra::schema {

int DbTool::certificate(const Request &request)
{
    // Unlike account, a missing reader prints the error and returns 1 directly instead of
    // throwing.
    if (!m_readSecret) {
        m_err << u"Error: no se puede pedir la clave del certificado."_s << Qt::endl;
        return 1;
    }
    const QString password = m_readSecret(u"Clave del certificado %1: "_s.arg(request.certificate));
    // Only a certificate that opens and is valid today is kept.
    QString problem;
    // The certificate is checked against the current date and time. On failure, problem holds the
    // reason and SIS_BD.ini is left unchanged.
    if (!ecf::DocumentSigner::open(request.certificate, password, QDateTime::currentDateTime(),
                                   &problem)) {
        m_err << u"Error: "_s << problem << Qt::endl;
        return 1;
    }
    // The password is sealed with the installation key that run loaded from this folder before
    // dispatching.
    InstallSettings::writeCertificate(request.folder, request.certificate, password,
                                      InstallationKey::key());
    m_out << u"Certificado de firma guardado en "_s << InstallSettings::iniPath(request.folder)
          << Qt::endl;
    return 0;
}

} // namespace quendra::schema
