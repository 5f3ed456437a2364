/*
 * Compresses a file to a gzip file block by block with zlib, and reads a whole gzip file back for
 * checks. Deflater owns one deflate stream from init to end. compress feeds it 256 KiB blocks,
 * finishes the stream with the last one, and writes the output through a QSaveFile that is
 * committed only when every block was written, so a failure, or a stop from the progress callback,
 * leaves no target. decompress inflates the whole file in memory.
 */
#include "GzipFile.h"

#include <QFile>
#include <QSaveFile>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr qint64 BlockBytes = 256 * 1024;
// deflateInit2's window bits plus 16: a gzip header and trailer, not zlib's.
constexpr int GzipWindow = 15 + 16;

class Deflater
{
public:
    Deflater()
    {
        m_status =
            deflateInit2(&m_stream, GzipFile::Level, Z_DEFLATED, GzipWindow, 8, Z_DEFAULT_STRATEGY);
    }
    ~Deflater()
    {
        // deflateEnd is called only after a successful deflateInit2, since the stream is otherwise
        // not set up.
        if (m_status == Z_OK)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;
    bool ready() const { return m_status == Z_OK; }

    // Compresses `in` (all of it) and appends the output to `out`.
    bool feed(const QByteArray &in, int flush, QByteArray &out)
    {
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        m_stream.avail_in = static_cast<uInt>(in.size());
        char buffer[64 * 1024];
        int rc = Z_OK;
        // deflate is called again while it fills the whole 64 KiB buffer, because more output may
        // be waiting; with Z_FINISH, success needs Z_STREAM_END, meaning the gzip trailer was
        // written.
        do {
            m_stream.next_out = reinterpret_cast<Bytef *>(buffer);
            m_stream.avail_out = sizeof buffer;
            rc = deflate(&m_stream, flush);
            if (rc == Z_STREAM_ERROR)
                return false;
            out.append(buffer, qsizetype(sizeof buffer - m_stream.avail_out));
        } while (m_stream.avail_out == 0);
        return flush != Z_FINISH || rc == Z_STREAM_END;
    }

private:
    z_stream m_stream{};
    int m_status = Z_STREAM_ERROR;
};

} // namespace

GzipFile::Result GzipFile::compress(const QString &source, const QString &target, QString *error,
                                    const Progress &progress)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = u"No se pudo leer %1: %2"_s.arg(source, in.errorString());
        return Result::Failed;
    }
    // Written aside and renamed at the end: a stop or a failure leaves no part file.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = u"No se pudo crear %1: %2"_s.arg(target, out.errorString());
        return Result::Failed;
    }
    Deflater deflater;
    if (!deflater.ready()) {
        *error = u"No se pudo iniciar la compresion."_s;
        return Result::Failed;
    }
    const qint64 total = in.size();
    qint64 done = 0;
    QByteArray compressed;
    for (;;) {
        const QByteArray block = in.read(BlockBytes);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            *error = u"No se pudo leer %1: %2"_s.arg(source, in.errorString());
            out.cancelWriting();
            return Result::Failed;
        }
        // An empty source gives an empty first block with no error, so that block is the last one
        // and the file holds only the gzip header and trailer.
        const bool last = in.atEnd() || block.isEmpty();
        compressed.clear();
        if (!deflater.feed(block, last ? Z_FINISH : Z_NO_FLUSH, compressed)) {
            *error = u"La compresion de %1 fallo."_s.arg(source);
            out.cancelWriting();
            return Result::Failed;
        }
        if (out.write(compressed) != compressed.size()) {
            *error = u"No se pudo escribir %1: %2"_s.arg(target, out.errorString());
            out.cancelWriting();
            return Result::Failed;
        }
        // done counts source bytes, not compressed ones, so done over total is the share of the
        // source read so far.
        done += block.size();
        if (progress && !progress(done, total)) {
            out.cancelWriting();
            return Result::Stopped;
        }
        if (last)
            break;
    }
    if (!out.commit()) {
        *error = u"No se pudo escribir %1: %2"_s.arg(target, out.errorString());
        return Result::Failed;
    }
    return Result::Done;
}

QByteArray GzipFile::decompress(const QString &path, bool *ok)
{
    *ok = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray in = file.readAll();
    z_stream s{};
    if (inflateInit2(&s, GzipWindow) != Z_OK)
        return {};
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = static_cast<uInt>(in.size());
    QByteArray out;
    char buffer[64 * 1024];
    int rc = Z_OK;
    // Inflation stops at the end of the gzip stream or on any error; ok needs both the stream's
    // end and all input used, so a cut-off file or bytes after the first gzip member give empty
    // output and false.
    while (rc == Z_OK) {
        s.next_out = reinterpret_cast<Bytef *>(buffer);
        s.avail_out = sizeof buffer;
        rc = inflate(&s, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - s.avail_out));
    }
    inflateEnd(&s);
    *ok = rc == Z_STREAM_END && s.avail_in == 0;
    return *ok ? out : QByteArray();
}

} // namespace quendra
