/*
 * Reads and updates the installation's INI file in the working folder's Datos/BD. load() starts
 * from built-in defaults, returns them untouched when the file is absent, and otherwise checks
 * each value it reads, throwing ConfigError with the key, value and expected form at the first bad
 * one. The two write functions reread the file's raw bytes, refuse values that could not stand as
 * a plain line, splice lines in with withValue and hand the result to PrivateFiles::write.
 * readDataSourceName takes the data source name from the first line of a separate configuration
 * file.
 */
#include "InstallSettings.h"

#include "DbError.h"
#include "PrivateFiles.h"
#include "Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace quendra {

QString InstallSettings::iniPath(const QString &wdir)
{
    return wdir + u"/Datos/BD/SIS_BD.ini"_s;
}

namespace {

QString resolve(const QString &wdir, const QString &path)
{
    // Empty stays empty so an unset path still reads as unset; relative paths are taken from the
    // working folder, absolute ones as they are.
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(wdir).filePath(path);
}

[[noreturn]] void badValue(const QString &file, const QString &key, const QString &value,
                           const QString &expected)
{
    throw ConfigError(u"El valor \"%1\" de la clave %2 en %3 no es valido: %4."_s.arg(
        value, key, file, expected));
}

} // namespace

InstallSettings InstallSettings::load(const QString &wdir)
{
    InstallSettings s;
    s.shiftFile = wdir + u"/Datos/BD/SIS_BD_LPM.db"_s;
    s.rncFile = wdir + u"/Datos/DGII_RNC.txt"_s;
    s.dumpOptionFile = wdir + u"/Datos/BD/dump.cnf"_s;
    const QString path = iniPath(wdir);
    // A missing file is not an error: the installation runs on the defaults set above and the
    // members' own defaults.
    if (!QFileInfo::exists(path))
        return s;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw ConfigError(u"No se pudo leer el archivo de parametros %1."_s.arg(path));

    s.driver = ini.value(u"database/driver"_s, s.driver).toString().trimmed().toLower();
    // The driver is compared after trimming and lowering, so "SQLite " is accepted and stored as
    // "sqlite".
    if (s.driver != u"sqlite"_s && s.driver != u"mariadb"_s && s.driver != u"odbc"_s)
        badValue(path, u"database/driver"_s, s.driver, u"use sqlite, mariadb u odbc"_s);
    s.host = ini.value(u"database/host"_s, s.host).toString();
    // Read as text so a non-number can be reported as written; the default port goes through the
    // same range check.
    const QString portText = ini.value(u"database/port"_s, QString::number(s.port)).toString();
    bool ok = false;
    s.port = portText.toInt(&ok);
    if (!ok || s.port < 1 || s.port > 65535)
        badValue(path, u"database/port"_s, portText, u"un numero de puerto de 1 a 65535"_s);
    s.user = ini.value(u"database/user"_s, s.user).toString();
    s.password = ini.value(u"database/password"_s, s.password).toString();
    s.pdfFolder = resolve(wdir, ini.value(u"reports/pdf_folder"_s).toString());
    const QString preview =
        ini.value(u"reports/preview"_s, u"true"_s).toString().trimmed().toLower();
    if (preview != u"true"_s && preview != u"false"_s)
        badValue(path, u"reports/preview"_s, preview, u"use true o false"_s);
    s.preview = preview == u"true"_s;
    s.shiftFile = resolve(wdir, ini.value(u"tableservice/shift_file"_s, s.shiftFile).toString());
    s.rncFile = resolve(wdir, ini.value(u"sales/rnc_file"_s, s.rncFile).toString());
    const QString tip = ini.value(u"sales/legal_tip_surcharge"_s, u"0"_s).toString().trimmed();
    // Only the exact texts 0, 1 and 2 pass, so toInt below never meets a non-number.
    if (tip != u"0"_s && tip != u"1"_s && tip != u"2"_s)
        badValue(path, u"sales/legal_tip_surcharge"_s, tip, u"use 0 (ninguno), 1 o 2"_s);
    s.legalTipSurcharge = tip.toInt();
    s.keyboardCommand = ini.value(u"tableservice/keyboard_command"_s, s.keyboardCommand).toString();
    s.dumpUser = ini.value(u"export/dump_user"_s, s.dumpUser).toString();
    s.dumpOptionFile =
        resolve(wdir, ini.value(u"export/dump_option_file"_s, s.dumpOptionFile).toString());
    s.exportFtpHost = ini.value(u"export/ftp_host"_s).toString().trimmed();
    s.exportWebAddress = ini.value(u"export/web_address"_s).toString().trimmed();
    // An empty address means unset and skips the scheme check.
    if (!s.exportWebAddress.isEmpty() && !s.exportWebAddress.startsWith(u"http://"_s) &&
        !s.exportWebAddress.startsWith(u"https://"_s))
        badValue(path, u"export/web_address"_s, s.exportWebAddress,
                 u"empiece con http:// o https://"_s);
    s.exportFtpTls = ini.value(u"export/ftp_tls"_s, s.exportFtpTls).toString().trimmed().toLower();
    if (s.exportFtpTls != u"try"_s && s.exportFtpTls != u"required"_s && s.exportFtpTls != u"off"_s)
        badValue(path, u"export/ftp_tls"_s, s.exportFtpTls, u"use try, required u off"_s);
    s.exportCaFile = resolve(wdir, ini.value(u"export/ca_file"_s).toString().trimmed());
    s.ecfCertificateFile = resolve(wdir, ini.value(u"ecf/certificate_file"_s).toString().trimmed());
    // Checked where it is used: a bad one refuses electronic receipts, not the start.
    s.ecfCertificatePassword = ini.value(u"ecf/certificate_password"_s).toString().trimmed();
    const QString expiry = ini.value(u"ecf/sequence_expiry"_s).toString().trimmed();
    // An empty expiry leaves the date null; a given one must parse as an ISO date or loading
    // stops.
    if (!expiry.isEmpty()) {
        s.ecfSequenceExpiry = QDate::fromString(expiry, Qt::ISODate);
        if (!s.ecfSequenceExpiry.isValid())
            badValue(path, u"ecf/sequence_expiry"_s, expiry, u"una fecha AAAA-MM-DD"_s);
    }
    return s;
}

bool InstallSettings::usesShippedPassword() const
{
    // An SQLite installation never counts, whatever its password; the others compare against
    // shippedPassword().
    return driver != u"sqlite"_s && password == shippedPassword();
}

namespace {

// One "key=value" line of an INI section, rewritten in place or added at the
// section's end (the section itself added at the file's end when missing).
QByteArray withValue(const QByteArray &ini, const QByteArray &section, const QByteArray &key,
                     const QByteArray &value)
{
    // Splitting text that ends in a newline leaves an empty last element; dropping it keeps the
    // join below from adding one more blank line on each write.
    QList<QByteArray> lines = ini.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QByteArray header = '[' + section + ']';
    qsizetype sectionStart = -1;
    qsizetype sectionEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        // A second header after the wanted section ends it; the wanted header itself matches
        // case-insensitively.
        if (line.startsWith('[')) {
            if (sectionStart >= 0) {
                sectionEnd = i;
                break;
            }
            if (line.toLower() == header.toLower())
                sectionStart = i;
            continue;
        }
        // Lines before the section, and comment lines inside it, never match a key.
        if (sectionStart < 0 || line.startsWith(';') || line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        // Keys match case-insensitively and a line starting with '=' is not a value line; the
        // matched line is rewritten whole with the given key's spelling, losing its old
        // indentation and anything after the value.
        if (eq > 0 && line.left(eq).trimmed().toLower() == key.toLower()) {
            lines[i] = key + '=' + value;
            return lines.join('\n') + '\n';
        }
    }
    if (sectionStart < 0) {
        // A blank line separates the new section from a last line that has text.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append(header);
        sectionEnd = lines.size();
    }
    // After the section's last value, before the blank lines that close it.
    qsizetype at = sectionEnd;
    // Walks back over blank lines but never past the header: with [database], user=a, a blank line
    // and [reports], the new line lands right after user=a and the blank line stays before
    // [reports].
    while (at > sectionStart + 1 && lines.at(at - 1).trimmed().isEmpty())
        --at;
    lines.insert(at, key + '=' + value);
    return lines.join('\n') + '\n';
}

} // namespace

void InstallSettings::writeDatabaseAccount(const QString &wdir, const QString &user,
                                           const QString &password)
{
    const QString path = iniPath(wdir);
    QByteArray ini;
    // A missing file starts from empty text, so withValue creates the [database] section.
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ConfigError(
                u"No se pudo leer el archivo de parametros %1: %2"_s.arg(path, file.errorString()));
        ini = file.readAll();
    }
    // Values are written bare: keep them to what QSettings reads back unchanged.
    for (const QString &v : {user, password}) {
        for (QChar c : v) {
            if (!c.isLetterOrNumber() && c != u'_' && c != u'.' && c != u'-')
                throw ConfigError(u"El valor \"%1\" no se puede guardar en %2."_s.arg(v, path));
        }
    }
    ini = withValue(ini, "database", "user", user.toUtf8());
    ini = withValue(ini, "database", "password", password.toUtf8());
    PrivateFiles::write(path, ini);
}

void InstallSettings::writeCertificate(const QString &wdir, const QString &file,
                                       const QString &password, const QByteArray &key)
{
    const QString path = iniPath(wdir);
    QByteArray ini;
    if (QFileInfo::exists(path)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw ConfigError(
                u"No se pudo leer el archivo de parametros %1: %2"_s.arg(path, in.errorString()));
        ini = in.readAll();
    }
    // QSettings would quote a path with blanks; keep the line plain.
    for (QChar c : file) {
        // These characters would end the line, start a comment, break the key=value split or be
        // read as quoting.
        if (c == u'\n' || c == u'\r' || c == u'"' || c == u';' || c == u'=')
            throw ConfigError(
                u"El nombre de archivo \"%1\" no se puede guardar en %2."_s.arg(file, path));
    }
    ini = withValue(ini, "ecf", "certificate_file", file.toUtf8());
    // Sealed text is base64 behind a "$" marker: nothing QSettings would change.
    ini = withValue(ini, "ecf", "certificate_password", Secrets::seal(key, password).toUtf8());
    PrivateFiles::write(path, ini);
}

QString configFilePath(const QString &wdir)
{
    return wdir + u"/Datos/BD/SIS_BD_CFGCN.cbd"_s;
}

QString readDataSourceName(const QString &wdir)
{
    const QString path = configFilePath(wdir);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigError(
            u"No se pudo leer el archivo de configuracion %1: %2"_s.arg(path, file.errorString()));
    // Only the first line is read; anything after it is ignored.
    QByteArray line = file.readLine();
    // A line is read up to its end; the end-of-line characters are not part of it.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // The file is 8-bit text in the workstation's code page.
    QString name = QString::fromLatin1(line).left(255);
    // A name longer than 255 characters is cut, not refused; only an empty first line, including
    // one made only of line ends, is an error.
    if (name.isEmpty())
        throw ConfigError(u"La linea 1 del archivo de configuracion %1 esta vacia: "
                          u"debe nombrar la base de datos."_s.arg(path));
    return name;
}

} // namespace quendra
