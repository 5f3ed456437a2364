#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QTextStream>

namespace quendra::schema {

// The quendra-db command: "init [--demo] [--admin-password P] [FOLDER]" and
// "version [FOLDER]". FOLDER is a program folder holding Datos/BD/.
class DbTool
{
public:
    DbTool(QString defaultFolder, QTextStream &out, QTextStream &err);
    // arguments without the program name; returns the process exit code.
    int run(const QStringList &arguments);

private:
    struct Request
    {
        QString command;
        QString folder;
        bool demo = false;
        QString adminPassword;
    };

    bool parse(const QStringList &arguments, Request *request);
    int usage();
    int init(const Request &request);
    int version(const Request &request);
    QSqlDatabase openShared(const QString &folder, bool create);

    QString m_defaultFolder;
    QTextStream &m_out;
    QTextStream &m_err;
    QString m_description; // "name" (driver), for messages
};

} // namespace quendra::schema
