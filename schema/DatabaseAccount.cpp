/*
 * Creates the programs' own MariaDB account. create reads the settings and validates the account
 * name and host mask. It then connects as the given administrator on a connection of its own,
 * refuses an account that already exists, creates the user from a password hash, grants rights on
 * the installation's database and writes the credentials to SIS_BD.ini. If the grant or the write
 * fails, the new user is dropped, and the admin connection is removed on every path.
 */
#include "DatabaseAccount.h"

#include "frame/Db.h"
#include "frame/InstallSettings.h"
#include "frame/Secrets.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

// A named connection apart from the programs' other connections, so opening it does not replace
// them.
const QString kAdminConnection = u"quendra-db-account"_s;
constexpr int kPasswordLength = 24;

// Account names and host masks cannot be bound in these statements, so only
// plain names are accepted.
void requirePlain(const QString &what, const QString &value, const QString &pattern)
{
    // The \A and \z anchors make the whole value match. For example, "qd_x;" fails on the
    // semicolon, so the unbound names that quotedAccount builds hold no quote.
    if (!QRegularExpression(u"\\A"_s + pattern + u"\\z"_s).match(value).hasMatch())
        throw ConfigError(u"%1 \"%2\" no es valido: use solo letras, numeros y _ (%3)."_s.arg(
            what, value, pattern));
}

QString quotedAccount(const QString &account, const QString &host)
{
    return u"'"_s + account + u"'@'"_s + host + u"'"_s;
}

// In GRANT, "_" and "%" of a database name are patterns: escaped, the right
// reaches this one database only.
QString grantTarget(const QString &database)
{
    QString name = database;
    // Backslashes are doubled first, so the escapes added for _ and % are not doubled in turn. For
    // example, a database named my_db becomes `my\_db`.* after its backticks are doubled.
    name.replace(u"\\"_s, u"\\\\"_s).replace(u"_"_s, u"\\_"_s).replace(u"%"_s, u"\\%"_s);
    return u"`"_s + name.replace(u"`"_s, u"``"_s) + u"`.*"_s;
}

// The server's stored form of a password: MariaDB takes no bound value in
// CREATE USER, and this way the password itself never enters a statement.
QString nativePasswordHash(const QString &password)
{
    // SHA-1 of the UTF-8 password, then SHA-1 of that raw digest, as uppercase hex with a leading
    // "*". This is the 41-character mysql_native_password form that IDENTIFIED BY PASSWORD
    // expects.
    const QByteArray once = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1);
    return u"*"_s + QString::fromLatin1(
                        QCryptographicHash::hash(once, QCryptographicHash::Sha1).toHex().toUpper());
}

} // namespace

QString DatabaseAccount::defaultAccountName(const QString &database)
{
    QString name = u"qd_"_s;
    // Each non-ASCII or non-alphanumeric character becomes "_". For example, "mi-base" gives
    // "qd_mi_base". The cut to 32 characters matches the limit that requirePlain checks.
    for (QChar c : database) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name += c;
        else
            name += u'_';
    }
    return name.left(32);
}

DatabaseAccount::Result DatabaseAccount::create(const Request &request)
{
    const InstallSettings settings = InstallSettings::load(request.folder);
    if (settings.driver != u"mariadb"_s)
        throw ConfigError(
            u"La cuenta de los programas solo se crea para MariaDB "
            u"(database/driver=mariadb en %1)."_s.arg(InstallSettings::iniPath(request.folder)));
    Result result;
    result.database = readDataSourceName(request.folder);
    result.account =
        request.account.isEmpty() ? defaultAccountName(result.database) : request.account;
    result.hostMask = request.hostMask;
    requirePlain(u"El nombre de la cuenta"_s, result.account, u"[A-Za-z0-9_]{1,32}"_s);
    requirePlain(u"El equipo de la cuenta"_s, result.hostMask, u"[A-Za-z0-9_.%:-]{1,60}"_s);
    // The case-insensitive compare also rejects "ROOT" or the admin name in any case.
    if (result.account.compare(request.adminUser, Qt::CaseInsensitive) == 0 ||
        result.account.compare(u"root"_s, Qt::CaseInsensitive) == 0)
        throw ConfigError(u"La cuenta de los programas no puede ser %1."_s.arg(result.account));

    const QString account = quotedAccount(result.account, result.hostMask);
    const QString password = Secrets::generatePassword(kPasswordLength);
    {
        QSqlDatabase server = QSqlDatabase::addDatabase(u"QMYSQL"_s, kAdminConnection);
        server.setHostName(settings.host);
        server.setPort(settings.port);
        server.setUserName(request.adminUser);
        server.setPassword(request.adminPassword);
        if (!server.open())
            throw DbError(
                u"No se pudo conectar al servidor MariaDB %1:%2 como %3."_s.arg(settings.host)
                    .arg(settings.port)
                    .arg(request.adminUser),
                server.lastError());
        try {
            // Checked before CREATE USER, so an existing account is never dropped by the cleanup
            // below.
            if (exists(server, u"SELECT 1 FROM mysql.user WHERE User = ? AND Host = ?"_s,
                       {result.account, result.hostMask}))
                throw ConfigError(u"La cuenta %1 ya existe en el servidor; elija otro nombre "
                                  u"con --account."_s.arg(account));
            try {
                run(server, u"CREATE USER "_s + account + u" IDENTIFIED BY PASSWORD '"_s +
                                nativePasswordHash(password) + u"'"_s);
            } catch (const DbError &e) {
                // The error is rethrown with guidance, but it keeps the server's text and native
                // code. No user exists yet, so nothing is cleaned up here.
                throw DbError(
                    u"%1 no pudo crear la cuenta %2; use una cuenta del servidor con "
                    u"el permiso CREATE USER (por ejemplo root)."_s.arg(request.adminUser, account),
                    e.driverText(), QString(), e.nativeCode());
            }
            try {
                try {
                    run(server, u"GRANT ALL PRIVILEGES ON "_s + grantTarget(result.database) +
                                    u" TO "_s + account);
                } catch (const DbError &e) {
                    throw DbError(u"%1 no pudo dar a la cuenta %2 los derechos sobre la base "
                                  u"de datos \"%3\"; use una cuenta del servidor con el permiso "
                                  u"GRANT OPTION (por ejemplo root). No se creo la cuenta."_s.arg(
                                      request.adminUser, account, result.database),
                                  e.driverText(), QString(), e.nativeCode());
                }
                // The ini file is written only after the grant succeeds, so a failed grant leaves
                // it untouched.
                InstallSettings::writeDatabaseAccount(request.folder, result.account, password);
            } catch (...) {
                try {
                    run(server, u"DROP USER "_s + account);
                } catch (const DbError &) {
                    // The first failure is the one to report.
                }
                throw;
            }
        } catch (...) {
            server.close();
            // The handle is released before removeDatabase, because Qt warns when a connection is
            // removed while a QSqlDatabase still refers to it.
            server = QSqlDatabase();
            QSqlDatabase::removeDatabase(kAdminConnection);
            throw;
        }
        server.close();
    }
    // Runs after the block ends and the local handle is destroyed, for the same reason as the
    // cleanup path.
    QSqlDatabase::removeDatabase(kAdminConnection);
    return result;
}

} // namespace quendra::schema
