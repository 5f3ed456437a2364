#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace quendra {

// Starts a module program already logged in as the launcher's user: the
// command line carries "1" and the user id, the environment a single-use token.
class ModuleStarter
{
public:
    // The program file of a module in the launcher's folder.
    static QString programPath(const QString &wdir, const QString &module);
    static QStringList arguments(int userId);
    // Returns false when the program could not be started.
    static bool start(const QSqlDatabase &db, const QString &wdir, const QString &module,
                      int userId, qint64 *pid = nullptr);
};

} // namespace quendra
