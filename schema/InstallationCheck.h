#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTextStream>

namespace quendra::schema {

// What quendra-db finds and mends around the schema of an installation, and
// tells the administrator: user names two users share, working rows of
// programs that died, the installation's key file, files others could read,
// and the shipped database password still in use. Notices go to `out`,
// warnings to `err`.
class InstallationCheck
{
public:
    InstallationCheck(QString folder, QTextStream &out, QTextStream &err);

    // After the schema is created or brought up to date.
    void afterInit(const QSqlDatabase &db);
    // Takes the access of others away from the installation's files.
    void closeFilesToOthers();
    void warnShippedPassword();

private:
    void reportSharedUserNames(const QSqlDatabase &db);

    QString m_folder;
    QTextStream &m_out;
    QTextStream &m_err;
};

} // namespace quendra::schema
