#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quendra {

// Passwords and master keys at rest: argon2id hashes. Rows still holding the
// legacy transform, or a hash made with weaker settings than today's, are
// recognised so they can be rewritten after one successful check.
class Secrets
{
public:
    enum class Match {
        No,
        Yes,
        YesLegacy,  // the old keyless transform: rewrite as a hash
        YesOutdated // a hash with other (older, weaker) settings: rewrite it
    };

    // argon2id with at least 19 MiB of memory and two passes; the encoded
    // string carries its own settings ("$argon2id$v=19$m=19456,t=2,p=1$...").
    static QString hash(const QString &plain);
    static Match verify(const QString &plain, const QString &stored);
    static bool isHash(const QString &stored);
    // A match that should be stored again in today's form.
    static bool needsRewrite(Match match)
    {
        return match == Match::YesLegacy || match == Match::YesOutdated;
    }
    // A random text of the given length from an unambiguous alphabet.
    static QString generatePassword(int length);
    // Hex of a keyed-free BLAKE2b digest, for tokens.
    static QString digest(const QByteArray &data);
    // Hex of a BLAKE2b digest keyed with a secret of 16 to 64 bytes.
    static QString keyedDigest(const QByteArray &key, const QByteArray &data);
    static QByteArray randomBytes(int count);

    // Secrets the programs must use again (a server password), sealed with a
    // key of 16 to 64 bytes (the installation key): authenticated encryption
    // with a fresh nonce, stored as "$sealed1$" + base64. unseal() gives
    // nullopt for a text sealed under another key, altered, or not sealed.
    static QString seal(const QByteArray &key, const QString &plain);
    static std::optional<QString> unseal(const QByteArray &key, const QString &stored);
    static bool isSealed(const QString &stored);
};

} // namespace quendra
