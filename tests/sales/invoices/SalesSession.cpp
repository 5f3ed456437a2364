/*
 * Builds a logged-in sales program for a widget test. The clock is fixed and Random seeded first,
 * then report templates are copied into the program folder and a cashier of the given group is
 * added. Next the main window is built with the invoice windows registered, started and logged in.
 * Printed output is read back from the folder's pdf directory, as text or as a file count.
 */
#include "SalesSession.h"

#include "frame/Clock.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"
#include "invoices/InvoiceWindows.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;
using namespace quendra;

SalesSession::SalesSession(int group) : m_folder(std::make_unique<ProgramFolder>())
{
    // This is set before the availability check, so even an unavailable session has the fixed
    // clock that the destructor resets.
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(20, 30)));
    Random::seed(11);
    if (!unavailable().isEmpty())
        return;
    // The report templates as the program folder gets them.
    const QDir reports(QString::fromUtf8(QUENDRA_REPORTS_SOURCE_DIR));
    for (const QString &name : reports.entryList({u"*.rav"_s}, QDir::Files))
        QFile::copy(reports.filePath(name), m_folder->wdir() + u"/Datos/Reportes/"_s + name);
    m_userId = m_folder->addUser(u"CAJERO"_s, u"Clave.Cajero1"_s, group);
    m_main = std::make_unique<SalesMainWindow>();
    // The handler is empty, so a terminate request runs no code.
    m_main->setTerminateHandler([] {});
    SalesWindowOpeners openers;
    addInvoiceWindows(openers);
    m_main->setWindowOpeners(openers);
    if (!m_main->startUp(m_folder->wdir(), {}))
        qFatal("VENTAS did not start");
    m_main->logIn(*UserAccounts::byId(db(), m_userId));
    m_messages.clear();
}

SalesSession::~SalesSession()
{
    // The destructor body runs before members are destroyed, so without this reset the window
    // would still exist after the fixed clock is reset.
    m_main.reset();
    Clock::reset();
}

QString SalesSession::printedText() const
{
    QString text;
    const QDir pdf(m_folder->wdir() + u"/pdf"_s);
    for (const QString &name : pdf.entryList({u"*.pdf"_s}, QDir::Files, QDir::Name)) {
        QProcess p;
        // Each PDF, in name order, goes through pdftotext with its layout kept and output sent to
        // stdout. If the tool does not start, no text is added.
        p.start(u"pdftotext"_s, {u"-layout"_s, pdf.filePath(name), u"-"_s});
        p.waitForFinished(30000);
        text += QString::fromUtf8(p.readAllStandardOutput());
    }
    return text;
}

int SalesSession::printedCount() const
{
    return int(QDir(m_folder->wdir() + u"/pdf"_s).entryList({u"*.pdf"_s}, QDir::Files).size());
}
