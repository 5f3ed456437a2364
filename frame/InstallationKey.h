#pragma once

#include <QByteArray>
#include <QString>

namespace quendra {

// The installation's own secret, in Datos/BD/SIS_BD.key beside SIS_BD.ini:
// 32 random bytes written as hex, readable by the owner only. It keys the
// digests that find a master key's owner, so a copy of the database alone does
// not allow a quick guess of the keys. Every station of an installation needs
// the same file (copied with SIS_BD.ini); it is created on first need.
class InstallationKey
{
public:
    static QString fileName() { return QStringLiteral("SIS_BD.key"); }
    static QString pathIn(const QString &wdir);
    // The file this process uses; until set, the one in the program's own folder.
    static void useFile(const QString &path);
    static QString path();
    // The key, creating the file when missing. Throws ConfigError when the file
    // cannot be read or created, or does not hold a key.
    static QByteArray key();
    // A short public fingerprint of the key, stored beside what it keyed so a
    // station with another key file notices instead of finding nothing.
    static QString keyId();
};

} // namespace quendra
