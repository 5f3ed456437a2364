#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh program folder with its configuration files, a database initialised
// on the engine chosen by QUENDRA_TEST_ENGINE (sqlite or mariadb) and the
// workstation's shift file. The administrator's password is kAdminPassword.
class ProgramFolder
{
public:
    static constexpr const char *kAdminPassword = "Clave.Admin1";

    ProgramFolder();
    ~ProgramFolder();

    // Empty when usable; otherwise why not (the test skips).
    QString unavailable() const { return m_unavailable; }
    bool isMariaDb() const { return m_mariadb; }
    QString wdir() const { return m_dir.path(); }
    QString dataSourceName() const { return m_name; }
    // A connection of the test's own, for arranging rows and checking results.
    QSqlDatabase db() const { return m_db; }

    int addUser(const QString &userName, const QString &password, int group, bool enabled = true,
                const QString &masterKey = {});
    void writeIni(const QByteArray &extra = {});
    void writeFile(const QString &relative, const QByteArray &content);
    int logCount(const QString &action = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_name;
    QString m_unavailable;
    bool m_mariadb = false;
    QSqlDatabase m_db;
    QString m_connection;
};
