#pragma once

#include <QString>

namespace quendra {

// Passwords and master keys at rest: argon2id hashes. Rows still holding the
// legacy transform are recognised so they can be rewritten after one login.
class Secrets
{
public:
    enum class Match { No, Yes, YesLegacy };

    static QString hash(const QString &plain);
    static Match verify(const QString &plain, const QString &stored);
    static bool isHash(const QString &stored);
    // A random text of the given length from an unambiguous alphabet.
    static QString generatePassword(int length);
    // Hex of a keyed-free BLAKE2b digest, for tokens.
    static QString digest(const QByteArray &data);
    static QByteArray randomBytes(int count);
};

} // namespace quendra
