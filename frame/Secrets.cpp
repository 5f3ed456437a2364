/*
 * Wraps libsodium for argon2id password hashing, BLAKE2b digests, random text and bytes, and
 * sealing secrets in a secret box. Every entry point first initialises libsodium once and throws
 * if that failed. verify returns a Match that tells callers whether to rewrite: a stored text with
 * the argon2 prefix is checked as an encoded hash, and anything else is compared against the
 * legacy transform. Sealing derives its own key from the caller's key and stores nonce, tag and
 * ciphertext as one prefixed base64 text.
 */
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
// 19 × 1024 × 1024 = 19 922 944 bytes, which the encoded hash shows as m=19456 KiB.
constexpr size_t kMemLimit = 19u * 1024u * 1024u;

void ensureSodium()
{
    // sodium_init returns 0 on first success and 1 when already done, and both are accepted; the
    // result is kept, so a failed start throws on every later call.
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
    // The encoded hash is ASCII and NUL-terminated, so the buffer reads as a plain string.
    return QString::fromLatin1(out);
}

bool Secrets::isHash(const QString &stored)
{
    return stored.startsWith(u"$argon2"_s);
}

Secrets::Match Secrets::verify(const QString &plain, const QString &stored)
{
    // Empty input on either side is refused before any hashing.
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
    // Texts that are not hashes are compared with the legacy transform from Helpers.
    return encriptar_clave(plain) == stored ? Match::YesLegacy : Match::No;
}

QString Secrets::generatePassword(int length)
{
    ensureSodium();
    // 32 letters and digits without I, O, 0 and 1; sizeof - 1 leaves out the terminating NUL, and
    // randombytes_uniform draws without modulo bias.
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
    // 32 bytes give 64 hex characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex());
}

QString Secrets::keyedDigest(const QByteArray &key, const QByteArray &data)
{
    ensureSodium();
    // libsodium bounds the key to 16..64 bytes; other lengths throw rather than produce a digest.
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

namespace {

const QString SealedPrefix = u"$sealed1$"_s;

// The sealing key is derived from the caller's key, so the installation key
// itself only ever keys digests.
QByteArray sealingKey(const QByteArray &key)
{
    if (key.size() < int(crypto_generichash_KEYBYTES_MIN) ||
        key.size() > int(crypto_generichash_KEYBYTES_MAX))
        throw std::invalid_argument("sealing: key of unsupported length");
    static const QByteArray context("quendra sealed secrets v1");
    QByteArray out(int(crypto_secretbox_KEYBYTES), '\0');
    // A BLAKE2b digest of a fixed context text, keyed with the caller's key, yields the 32-byte
    // secret-box key.
    crypto_generichash(
        reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()),
        reinterpret_cast<const unsigned char *>(context.constData()), quint64(context.size()),
        reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    return out;
}

} // namespace

QString Secrets::seal(const QByteArray &key, const QString &plain)
{
    ensureSodium();
    const QByteArray box = sealingKey(key);
    const QByteArray message = plain.toUtf8();
    QByteArray out = randomBytes(int(crypto_secretbox_NONCEBYTES));
    // Layout: a 24-byte random nonce, then the 16-byte tag and the ciphertext, written in place
    // after the nonce.
    out.resize(out.size() + int(crypto_secretbox_MACBYTES) + message.size());
    auto *bytes = reinterpret_cast<unsigned char *>(out.data());
    crypto_secretbox_easy(bytes + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          quint64(message.size()), bytes,
                          reinterpret_cast<const unsigned char *>(box.constData()));
    return SealedPrefix + QString::fromLatin1(out.toBase64());
}

bool Secrets::isSealed(const QString &stored)
{
    return stored.startsWith(SealedPrefix);
}

std::optional<QString> Secrets::unseal(const QByteArray &key, const QString &stored)
{
    if (!isSealed(stored))
        return std::nullopt;
    ensureSodium();
    const QByteArray box = sealingKey(key);
    // Decoding stops at the first base64 error instead of skipping bad characters.
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(SealedPrefix.size()).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // Anything shorter than nonce plus tag (40 bytes) cannot hold a message.
    if (sealed.size() < overhead)
        return std::nullopt;
    QByteArray message(sealed.size() - overhead, '\0');
    const auto *bytes = reinterpret_cast<const unsigned char *>(sealed.constData());
    // The tag is checked before any plaintext is accepted; a wrong key or a changed byte fails
    // here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   bytes + crypto_secretbox_NONCEBYTES,
                                   quint64(sealed.size()) - crypto_secretbox_NONCEBYTES, bytes,
                                   reinterpret_cast<const unsigned char *>(box.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

QByteArray Secrets::randomBytes(int count)
{
    ensureSodium();
    QByteArray bytes(count, '\0');
    randombytes_buf(bytes.data(), size_t(count));
    return bytes;
}

} // namespace quendra
