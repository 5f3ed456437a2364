#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quendra {

// Files that hold the installation's data or secrets (databases, SIS_BD.ini,
// key files) are readable by their owner only. An installation that runs the
// programs under several accounts gives the files' group access by hand; that
// is kept, only access for everybody else is taken away.
class PrivateFiles
{
public:
    // Creates an empty file readable and writable by its owner only, unless it
    // exists. False when it cannot be created.
    static bool createEmpty(const QString &path);
    // Writes the file in one piece (a new file is owner-only; an existing one
    // keeps its owner and group access, never others'). Throws ConfigError.
    static void write(const QString &path, const QByteArray &content);
    // Takes away the access of others (neither owner nor group). True when the
    // file had any; a file that is missing or not ours is left alone.
    static bool closeToOthers(const QString &path);
    static bool openToOthers(const QString &path);
    // A database file and the journal files SQLite keeps beside it.
    static QStringList withSqliteCompanions(const QString &databasePath);
};

} // namespace quendra
