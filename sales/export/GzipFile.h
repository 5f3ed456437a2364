#pragma once

#include <QString>
#include <functional>

namespace quendra {

// Compresses a file to gzip format (level 6) in process, streaming, as the
// command-line gzip would; the source is kept, the caller removes it.
class GzipFile
{
public:
    // Called after each block with the bytes read so far; returning false stops.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    enum class Result { Done, Failed, Stopped };

    // On failure `error` says what went wrong and no target is left behind.
    static Result compress(const QString &source, const QString &target, QString *error,
                           const Progress &progress = {});
    // The whole content of a gzip file, for checks; empty with `ok` false when damaged.
    static QByteArray decompress(const QString &path, bool *ok);

    static constexpr int Level = 6;
};

} // namespace quendra
