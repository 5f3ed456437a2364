#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace quendra {

struct InstallSettings;

// The database server's own dump tool, started without a shell, writing the
// INSERT statements of the staging tables to a file. Its account comes from
// an option file readable by its owner alone: the one the settings name (with
// export/dump_user), or, without it, a temporary one with the programs' own
// account. No password ever reaches a command line.
class DumpTool
{
public:
    struct Account
    {
        QString user;
        QString optionFile; // owner-only
    };

    // mariadb-dump, else mysqldump, from the search path; empty when neither.
    static QString program();
    // The options in the order the dump has always been made with.
    static QStringList arguments(const Account &account, const QString &host, int port,
                                 const QString &database, const QStringList &tables);
    // The text of an option file giving a password ("[client]" section).
    static QByteArray optionFileText(const QString &password);
    // Empty when the file is ours to use, else why not (readable by others, missing).
    static QString unusableOptionFile(const QString &path);

    enum class Result { Done, Failed, Stopped };
    // Runs the dump into `target`. On failure `error` names the tool, its exit
    // status and what it wrote on its error output. `goOn` is asked a few times
    // a second; false kills the tool.
    static Result run(const InstallSettings &settings, const QString &database,
                      const QStringList &tables, const QString &target, QString *error,
                      const std::function<bool()> &goOn);
};

} // namespace quendra
