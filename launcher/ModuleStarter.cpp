/*
 * Starts a module's program detached: it issues a launch token, then passes it in the environment
 * with the user on the command line.
 */
#include "ModuleStarter.h"

#include "frame/DbError.h"
#include "frame/LaunchToken.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace quendra {

QString ModuleStarter::programPath(const QString &wdir, const QString &module)
{
#ifdef Q_OS_WIN
    // On Windows the program file carries ".exe"; elsewhere the bare module name is used.
    return wdir + u'/' + module + u".exe"_s;
#else
    return wdir + u'/' + module;
#endif
}

QStringList ModuleStarter::arguments(int userId)
{
    return {u"1"_s, QString::number(userId)};
}

bool ModuleStarter::start(const QSqlDatabase &db, const QString &wdir, const QString &module,
                          int userId, qint64 *pid)
{
    QString token;
    try {
        // The token is issued before anything starts, so a database error starts no program at
        // all.
        token = LaunchToken::issue(db, userId);
    } catch (const DbError &) {
        return false; // the module then simply asks for a login
    }
    QProcess process;
    process.setProgram(programPath(wdir, module));
    process.setArguments(arguments(userId));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(LaunchToken::EnvironmentVariable), token);
    process.setProcessEnvironment(env);
    // The process outlives the launcher; the pid is written only when `pid` is given.
    return process.startDetached(pid);
}

} // namespace quendra
