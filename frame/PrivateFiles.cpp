/*
 * Keeps installation files away from other accounts. New files are created owner-only in one step,
 * and rewrites go through a save file and then restore the earlier permissions with others' bits
 * removed. The checks report and remove others' access, and ConfigError carries any failure to
 * write.
 */
#include "PrivateFiles.h"

#include "DbError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// These are the three bits for everyone who is neither owner nor group, so masking them out leaves
// owner and group access as they were.
constexpr QFileDevice::Permissions kOthers =
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

bool PrivateFiles::createEmpty(const QString &path)
{
    // An existing file is accepted as it is, and its permissions are left untouched.
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    // Created with its final permissions: there is no moment where others may read it.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return true;
    // NewOnly fails on an existing file, so losing a race with another creator still counts as
    // created.
    return QFileInfo::exists(path); // another process created it meanwhile
}

void PrivateFiles::write(const QString &path, const QByteArray &content)
{
    const bool existed = QFileInfo::exists(path);
    // Read before writing and set again after the commit, so an existing file ends with its owner
    // and group bits and never others'.
    const QFileDevice::Permissions kept =
        existed ? QFile::permissions(path) & ~kOthers : QFileDevice::Permissions(kOwnerOnly);
    if (!existed && !createEmpty(path))
        throw ConfigError(u"No se pudo crear el archivo %1."_s.arg(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw ConfigError(u"No se pudo escribir el archivo %1: %2"_s.arg(path, file.errorString()));
    QFile::setPermissions(path, kept);
}

bool PrivateFiles::openToOthers(const QString &path)
{
    return QFileInfo::exists(path) && (QFile::permissions(path) & kOthers);
}

bool PrivateFiles::closeToOthers(const QString &path)
{
    if (!openToOthers(path))
        return false;
    return QFile::setPermissions(path, QFile::permissions(path) & ~kOthers);
}

QStringList PrivateFiles::withSqliteCompanions(const QString &databasePath)
{
    return {databasePath, databasePath + u"-wal"_s, databasePath + u"-shm"_s,
            databasePath + u"-journal"_s};
}

} // namespace quendra
