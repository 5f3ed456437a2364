#pragma once

#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QString>

// A fresh program folder: its configuration files naming a TestDatabase (SQLite
// or MariaDB, by QUENDRA_TEST_ENGINE), initialised with the reference rows, and
// the workstation's shift file. Reports are written as PDFs to <folder>/pdf.
// The administrator's password is kAdminPassword.
class ProgramFolder
{
public:
    static constexpr const char *kAdminPassword = "Clave.Admin1";

    ProgramFolder();

    // Empty when usable; otherwise why not (the test skips).
    QString unavailable() const { return m_database.unavailable(); }
    bool isMariaDb() const { return m_database.isMariaDb(); }
    QString wdir() const { return m_database.folder(); }
    QString dataSourceName() const { return m_database.name(); }
    // A connection of the test's own, for arranging rows and checking results.
    QSqlDatabase db() const { return m_database.db(); }

    int addUser(const QString &userName, const QString &password, int group, bool enabled = true,
                const QString &masterKey = {});
    // Rewrites SIS_BD.ini for this database, followed by extra lines.
    void writeIni(const QByteArray &extra = {});
    // The report templates the build installs, copied into Datos/Reportes.
    void installReportTemplates();
    void writeFile(const QString &relative, const QByteArray &content);
    int logCount(const QString &action = {}) const;

private:
    quendra::test::TestDatabase m_database;
};
