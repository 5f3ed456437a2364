/*
 * Finds a taxpayer number in the registry file by raw bytes and returns the name on the matching
 * line. find opens the file and either maps it whole or reads it into memory. It passes the bytes
 * to search, which walks each occurrence of the digits, reports progress and keeps the first
 * occurrence isFirstField accepts. nameOnLine then decodes only that one line.
 */
#include "TaxRegistryFile.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Progress is reported at most once per 8 MiB of file passed, plus one final call at the end.
constexpr qint64 ProgressStep = 8 * 1024 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// True when the match at `at` is the first field of its line: only blanks (or
// a byte-order mark at the very start) before it, only blanks then "|" after.
bool isFirstField(const char *data, qint64 size, qint64 at, qint64 keyLength)
{
    qint64 before = at;
    while (before > 0 && isBlank(data[before - 1]))
        --before;
    const bool lineStart = before == 0 || data[before - 1] == '\n' ||
                           (before == 3 && QByteArray(data, 3) == "\xEF\xBB\xBF");
    if (!lineStart)
        return false;
    qint64 after = at + keyLength;
    while (after < size && isBlank(data[after]))
        ++after;
    // The match must be followed, after blanks, by "|". So "12345" is not taken from the start of
    // "123456|", and a match at the end of the file is rejected.
    return after < size && data[after] == '|';
}

QString decodeLine(const QByteArray &line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(line);
    // The encoding is chosen per line. A line that is not valid UTF-8 is read as Latin-1, so a
    // file mixing both still decodes.
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

QString nameOnLine(const char *data, qint64 size, qint64 at)
{
    qint64 end = at;
    while (end < size && data[end] != '\n')
        ++end;
    const QString line = decodeLine(QByteArray(data + at, end - at));
    // Section 1 is the text between the first and second "|". For example, "101 | SOME NAME | x"
    // gives "SOME NAME".
    return line.section(u'|', 1, 1).trimmed();
}

TaxRegistryFile::Result search(const char *data, qint64 size, const QByteArray &key,
                               const TaxRegistryFile::Progress &progress)
{
    const QByteArrayMatcher matcher(key);
    qint64 from = 0;
    qint64 reported = 0;
    while (from < size) {
        const qint64 at = matcher.indexIn(data, size, from);
        if (at < 0)
            break;
        if (progress && at - reported >= ProgressStep) {
            progress(at, size);
            reported = at;
        }
        if (isFirstField(data, size, at, key.size()))
            return {.found = true, .name = nameOnLine(data, size, at)};
        // Restarts one byte past the match, so overlapping occurrences are still tried.
        from = at + 1;
    }
    if (progress)
        progress(size, size);
    // Not found is an empty Result: found is false and there is no error.
    return {};
}

} // namespace

TaxRegistryFile::Result TaxRegistryFile::find(const QString &path, const QString &digits,
                                              const Progress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {.error = u"No se pudo leer el archivo del registro de contribuyentes "
                         "\"%1\": %2"_s.arg(path, file.errorString())};
    }
    const QByteArray key = digits.toLatin1();
    // An empty key or an empty file reports not found without searching or calling progress.
    if (key.isEmpty() || file.size() == 0)
        return {};
    // The mapping stays valid while `file` lives, which covers the whole search. When mapping
    // fails, the file is read into memory instead.
    if (const uchar *mapped = file.map(0, file.size())) {
        return search(reinterpret_cast<const char *>(mapped), file.size(), key, progress);
    }
    const QByteArray whole = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {.error = u"No se pudo leer el archivo del registro de contribuyentes "
                         "\"%1\": %2"_s.arg(path, file.errorString())};
    }
    return search(whole.constData(), whole.size(), key, progress);
}

} // namespace quendra
