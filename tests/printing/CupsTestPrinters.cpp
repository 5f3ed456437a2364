/*
 * Helpers over the test CUPS server. unavailable reports the first missing precondition, and
 * useServer points this process's CUPS clients at that server. jobs, clearJobs and waitForJobs
 * work on the .prn files that each printer's listener leaves in its own subfolder of the jobs
 * folder, and text reads a job back through pdftotext.
 */
#include "CupsTestPrinters.h"

#include "ReportTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

using namespace Qt::StringLiterals;

namespace CupsTestPrinters {

namespace {

QString jobsFolder()
{
    return qEnvironmentVariable("QUENDRA_TEST_CUPS_JOBS");
}

} // namespace

QString unavailable()
{
    if (qEnvironmentVariableIsEmpty("QUENDRA_TEST_CUPS_SERVER"))
        return u"no CUPS test server (QUENDRA_TEST_CUPS_SERVER unset; "
               "scripts/test.sh starts one with scripts/cups-test-server.sh)"_s;
    // An empty name would make QDir refer to the current directory, which exists, so an empty
    // value is rejected first.
    if (jobsFolder().isEmpty() || !QDir(jobsFolder()).exists())
        return u"QUENDRA_TEST_CUPS_JOBS does not name the test printers' job folder"_s;
    if (quendra::test::toolPath(u"pdftotext"_s).isEmpty())
        return u"pdftotext is not installed"_s;
    return {};
}

void useServer()
{
    // CUPS clients read CUPS_SERVER from the environment, so this has to run before the first
    // print.
    qputenv("CUPS_SERVER", qgetenv("QUENDRA_TEST_CUPS_SERVER"));
}

void clearJobs()
{
    const QDir root(jobsFolder());
    for (const QString &printer : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir folder(root.filePath(printer));
        for (const QString &job : folder.entryList({u"*.prn"_s}, QDir::Files))
            folder.remove(job);
    }
}

QStringList jobs(const QString &printer)
{
    const QDir folder(QDir(jobsFolder()).filePath(printer));
    QStringList paths;
    for (const QString &job : folder.entryList({u"*.prn"_s}, QDir::Files, QDir::Name))
        paths << folder.filePath(job);
    return paths;
}

QStringList waitForJobs(const QString &printer, int count)
{
    QElapsedTimer clock;
    clock.start();
    QStringList found = jobs(printer);
    // Polls every 100 ms for up to 20000 ms; on timeout it returns the shorter list, so callers
    // compare the count themselves.
    while (found.size() < count && clock.elapsed() < 20000) {
        QThread::msleep(100);
        found = jobs(printer);
    }
    return found;
}

QString text(const QString &jobPath)
{
    return quendra::test::pdfText(jobPath);
}

} // namespace CupsTestPrinters
