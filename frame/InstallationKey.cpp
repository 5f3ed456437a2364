/*
 * Loads the installation's secret key from its hex file, creating the file with random bytes when
 * it does not exist yet, and keeps the result in a process-wide cache. key() picks the path set by
 * useFile or, by default, the program folder's Datos/BD file. It reloads only when that path
 * changes or nothing is cached yet. keyId() reuses the same load and returns a 16-character prefix
 * of the key's digest.
 */
#include "InstallationKey.h"

#include "DbError.h"
#include "Secrets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// 32 bytes are written as 64 hex characters plus a newline.
constexpr int kKeyBytes = 32;

struct Loaded
{
    QString path;
    QByteArray key;
    QString id;
};

QString &configuredPath()
{
    static QString path;
    return path;
}

Loaded &loaded()
{
    static Loaded cache;
    return cache;
}

QByteArray readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigError(u"No se pudo leer el archivo de clave de la instalacion %1: %2"_s.arg(
            path, file.errorString()));
    // Reads at most 128 bytes, so an oversized file still fails the length check below instead of
    // being cut down to a valid-looking key.
    const QByteArray hex = file.read(4 * kKeyBytes).trimmed();
    const QByteArray key = QByteArray::fromHex(hex);
    // The length must be exactly 64 after trimming. Re-encoding the decoded bytes and comparing
    // with the lowercased text rejects any character that does not round-trip; upper-case hex is
    // accepted.
    if (hex.size() != 2 * kKeyBytes || key.size() != kKeyBytes || key.toHex() != hex.toLower())
        throw ConfigError(u"El archivo de clave de la instalacion %1 esta dañado: debe contener "
                          u"%2 caracteres hexadecimales. Copie el archivo de otra estacion de "
                          u"la instalacion."_s.arg(path)
                              .arg(2 * kKeyBytes));
    return key;
}

QByteArray createKey(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Two programs starting together: the one that creates the file wins, the
    // other reads what it wrote.
    QFile file(path);
    // NewOnly makes creation fail when the file already exists, so only one process writes it. The
    // file is readable and writable by the owner only.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QByteArray key = Secrets::randomBytes(kKeyBytes);
        // Expects 65 bytes written; a short write removes the file so no later call reads a
        // damaged key.
        if (file.write(key.toHex() + '\n') != 2 * kKeyBytes + 1 || !file.flush()) {
            file.remove();
            throw ConfigError(
                u"No se pudo escribir el archivo de clave de la instalacion %1."_s.arg(path));
        }
        return key;
    }
    // The open failed because another program created the file meanwhile: its key is used.
    if (QFileInfo::exists(path))
        return readKey(path);
    throw ConfigError(u"No se pudo crear el archivo de clave de la instalacion %1: %2"_s.arg(
        path, file.errorString()));
}

} // namespace

QString InstallationKey::pathIn(const QString &wdir)
{
    return wdir + u"/Datos/BD/"_s + fileName();
}

void InstallationKey::useFile(const QString &path)
{
    configuredPath() = path;
}

QString InstallationKey::path()
{
    const QString &configured = configuredPath();
    return configured.isEmpty() ? pathIn(QCoreApplication::applicationDirPath()) : configured;
}

QByteArray InstallationKey::key()
{
    Loaded &cache = loaded();
    const QString file = path();
    // Clearing the cache first means a throw leaves it empty, so the next call tries again.
    if (cache.path != file || cache.key.isEmpty()) {
        cache = {};
        cache.key = QFileInfo::exists(file) ? readKey(file) : createKey(file);
        cache.id = Secrets::digest(cache.key).left(16);
        cache.path = file;
    }
    return cache.key;
}

QString InstallationKey::keyId()
{
    // Called only to make sure the cache, and with it the id, is filled.
    key();
    return loaded().id;
}

} // namespace quendra
