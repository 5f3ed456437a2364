#include "Secrets.h"

#include "Helpers.h"

#include <sodium.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The floor for argon2id: 19 MiB and two passes. A master key is found through
// its keyed digest first, so a login verifies one hash whatever the number of
// supervisors.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 19u * 1024u * 1024u;

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString Secrets::hash(const QString &plain)
{
    ensureSodium();
    const QByteArray utf8 = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool Secrets::isHash(const QString &stored)
{
    return stored.startsWith(u"$argon2"_s);
}

Secrets::Match Secrets::verify(const QString &plain, const QString &stored)
{
    if (plain.isEmpty() || stored.isEmpty())
        return Match::No;
    if (isHash(stored)) {
        ensureSodium();
        const QByteArray utf8 = plain.toUtf8();
        const QByteArray hashed = stored.toLatin1();
        if (crypto_pwhash_str_verify(hashed.constData(), utf8.constData(), quint64(utf8.size())) !=
            0)
            return Match::No;
        // Another algorithm or other settings: stored again in today's form.
        return crypto_pwhash_str_needs_rehash(hashed.constData(), kOpsLimit, kMemLimit) == 0
                   ? Match::Yes
                   : Match::YesOutdated;
    }
    return encriptar_clave(plain) == stored ? Match::YesLegacy : Match::No;
}

QString Secrets::generatePassword(int length)
{
    ensureSodium();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out.append(QChar::fromLatin1(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]));
    return out;
}

QString Secrets::digest(const QByteArray &data)
{
    ensureSodium();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(data.constData()),
                       quint64(data.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex());
}

QString Secrets::keyedDigest(const QByteArray &key, const QByteArray &data)
{
    ensureSodium();
    if (key.size() < int(crypto_generichash_KEYBYTES_MIN) ||
        key.size() > int(crypto_generichash_KEYBYTES_MAX))
        throw std::invalid_argument("keyed digest: key of unsupported length");
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(data.constData()),
                       quint64(data.size()),
                       reinterpret_cast<const unsigned char *>(key.constData()),
                       size_t(key.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex());
}

QByteArray Secrets::randomBytes(int count)
{
    ensureSodium();
    QByteArray bytes(count, '\0');
    randombytes_buf(bytes.data(), size_t(count));
    return bytes;
}

} // namespace quendra
