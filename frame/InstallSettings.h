#pragma once

#include <QDate>
#include <QString>

namespace quendra {

// Datos/BD/SIS_BD.ini: what would otherwise be built into the programs.
// Missing keys take their defaults; a value that makes no sense throws a
// ConfigError naming the key and the file.
struct InstallSettings
{
    QString driver = QStringLiteral("sqlite"); // sqlite | mariadb | odbc
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString user = QStringLiteral("usuarios");
    QString password = shippedPassword();
    QString pdfFolder;
    bool preview = true;
    QString shiftFile; // absolute path of the local shift file
    QString rncFile;   // absolute path of the tax registry text file
    // Which surcharge of the parameters (1 or 2) is the legal tip; 0: none is.
    int legalTipSurcharge = 0;
    QString keyboardCommand = QStringLiteral("onboard");
    QString dumpUser = QStringLiteral("root");
    QString dumpOptionFile; // absolute path
    // Web report export: where the upload and the import call go when not to
    // "ftp." + the server of the parameters and "http://" + that server.
    QString exportFtpHost;
    QString exportWebAddress; // scheme, host and port: "https://reportes.example.com"
    QString exportFtpTls = QStringLiteral("try"); // try | required | off
    QString exportCaFile;                         // absolute path; empty: the system's
    // Electronic receipts: the signing certificate (PKCS#12), its password
    // sealed with the installation key, and the expiry date the authority gave
    // the e-NCF sequences (the documents of tax credit, government and special
    // regime carry it).
    QString ecfCertificateFile; // absolute path
    QString ecfCertificatePassword; // "$sealed1$…"; never the password itself
    QDate ecfSequenceExpiry;

    static QString iniPath(const QString &wdir);
    static InstallSettings load(const QString &wdir);

    // The database password every installation starts with, until the
    // administrator gives the programs an account of their own.
    static QString shippedPassword() { return QStringLiteral("wxyz.8675"); }
    // A server engine reached with the shipped password.
    bool usesShippedPassword() const;
    // Sets database/user and database/password in SIS_BD.ini, keeping every
    // other line (and comment) as it was; the file stays readable by its owner
    // only. Throws ConfigError.
    static void writeDatabaseAccount(const QString &wdir, const QString &user,
                                     const QString &password);
    // Sets ecf/certificate_file and ecf/certificate_password (sealed with `key`)
    // the same way. Throws ConfigError.
    static void writeCertificate(const QString &wdir, const QString &file, const QString &password,
                                 const QByteArray &key);
};

// Line 1 of Datos/BD/SIS_BD_CFGCN.cbd: kept to 255 characters, never trimmed.
QString readDataSourceName(const QString &wdir);
QString configFilePath(const QString &wdir);

} // namespace quendra
