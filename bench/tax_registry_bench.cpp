// Looking up a company in a tax-registry file of the real file's size
// (750,000 records), for a number near the end; `grep` of the same line beside it.
#include "party/TaxRegistryFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Records written by ensureFile; the looked-up key is derived from this count.
constexpr int Records = 750000;
constexpr int Runs = 9;

// An existing file at this path is reused as it is, whatever it holds; otherwise the records are
// written in chunks of about 1 MiB.
QString ensureFile()
{
    const QString path = u"/tmp/quendra_bench_DGII_RNC.txt"_s;
    if (QFile::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray chunk;
    for (int i = 0; i < Records; ++i) {
        // Record i starts with 100000000 + 7 i, so the numbers are unique and rising; each line
        // ends in CRLF.
        chunk += QByteArray::number(100000000 + i * 7) + "|CONTRIBUYENTE NUMERO " +
                 QByteArray::number(i) + " SRL|NOMBRE COMERCIAL " + QByteArray::number(i) +
                 "|SERVICIOS|||||2001-01-01|ACTIVO|NORMAL\r\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return path;
}

// Takes the vector by value, so sorting leaves the caller's copy alone; with Runs = 9 it returns
// the fifth-smallest value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString path = ensureFile();
    // Record Records - 3 has the number 100000000 + 749997 * 7 = 105249979, near the end of the
    // file.
    const QString key = QString::number(100000000 + (Records - 3) * 7);

    std::vector<double> lookup, grep;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer t;
        t.start();
        const auto result = quendra::TaxRegistryFile::find(path, key);
        lookup.push_back(t.nsecsElapsed() / 1e6);
        // A miss aborts the run rather than reporting the time of a failed search.
        if (!result.found)
            qFatal("the number was not found");

        t.restart();
        // The pattern is anchored at the line start and followed by the field separator, which
        // basic grep takes literally, so only a whole first field matches. -m1 stops at the first
        // hit, and the time includes starting the process.
        QProcess::execute(u"grep"_s, {u"-m1"_s, u"-q"_s, u"^"_s + key + u"|"_s, path});
        grep.push_back(t.nsecsElapsed() / 1e6);
    }
    out << "tax-registry lookup, " << Records << " records, number near the end (median of " << Runs
        << "):\n"
        << "  program lookup " << median(lookup) << " ms\n"
        << "  grep -m1 (process) " << median(grep) << " ms\n";
    return 0;
}
