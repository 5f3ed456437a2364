#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace quendra::schema {

// The quendra-db command: "init [--demo] [--admin-password P] [FOLDER]",
// "version [FOLDER]" and "account [--admin USER] [--account NAME] [--host MASK]
// [FOLDER]", "check-stock [--reparar] [FOLDER]" (StockCheckCommand) and "dgii
// 607|608 AAAA-MM [--salida FILE] [FOLDER]" (TaxFileCommand) and
// "ecf-certificate FILE [FOLDER]". FOLDER is a program folder holding Datos/BD/.
class DbTool
{
public:
    DbTool(QString defaultFolder, QTextStream &out, QTextStream &err);
    // How a password is asked for (never taken from the command line).
    void setSecretReader(std::function<QString(const QString &prompt)> reader)
    {
        m_readSecret = std::move(reader);
    }
    // arguments without the program name; returns the process exit code.
    int run(const QStringList &arguments);

private:
    struct Request
    {
        QString command;
        QString folder;
        bool demo = false;
        bool repair = false; // check-stock --reparar
        QStringList taxFile; // dgii: the kind and the month
        QString output;      // dgii --salida
        QString adminPassword;
        QString serverAdmin = QStringLiteral("root");
        QString account;
        QString hostMask = QStringLiteral("%");
        QString certificate; // ecf-certificate: the PKCS#12 file
    };

    bool parse(const QStringList &arguments, Request *request);
    int usage();
    int init(const Request &request);
    int version(const Request &request);
    int checkStock(const Request &request);
    int checkCluster(const Request &request);
    int taxFile(const Request &request);
    int account(const Request &request);
    int certificate(const Request &request);
    QSqlDatabase openShared(const QString &folder, bool create);

    QString m_defaultFolder;
    QTextStream &m_out;
    QTextStream &m_err;
    std::function<QString(const QString &)> m_readSecret;
    QString m_description; // "name" (driver), for messages
};

} // namespace quendra::schema
