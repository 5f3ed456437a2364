/*
 * Sends PDFs to CUPS destinations and follows each job. send first checks that the destination
 * exists and is not stopped, then submits the file. It then polls the job's state over IPP until
 * the job completes, fails or runs out of time. A job that stopped or timed out is cancelled.
 * Every failure goes through fail, which throws ReportError and adds the service's own detail in
 * parentheses when there is one.
 */
#include "PrinterQueue.h"

#include "frame/report/ReportError.h"

#include <QElapsedTimer>
#include <QThread>
#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace quendra::printing {

namespace {

// The pause between job-state queries. The time limit is measured by elapsed time, not by counting
// rounds.
constexpr int PollMs = 100;

// The destination as the print service describes it, freed on scope exit.
class Destination
{
public:
    // cupsGetNamedDest gives null for an unknown name. option() dereferences the pointer, so call
    // it only after exists() is true.
    explicit Destination(const QString &name)
        : m_dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr))
    {
    }
    ~Destination()
    {
        if (m_dest)
            cupsFreeDests(1, m_dest);
    }
    // Copying is deleted so that the dests are freed exactly once.
    Destination(const Destination &) = delete;
    Destination &operator=(const Destination &) = delete;

    bool exists() const { return m_dest != nullptr; }
    QString option(const char *name) const
    {
        return QString::fromUtf8(cupsGetOption(name, m_dest->num_options, m_dest->options));
    }

private:
    cups_dest_t *m_dest;
};

struct JobStatus
{
    // The state stays pending when the request or the attribute fails, so the polling loop simply
    // asks again.
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QString message; // what the printer's driver last said, if anything
};

// Asks the local service for this job's state and printer message only; the job URI is built from
// localhost and the configured IPP port.
JobStatus jobStatus(int jobId)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char *const wanted[] = {"job-state", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  wanted);
    JobStatus status;
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return status; // the service is busy: ask again on the next round
    if (ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        status.state = static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
    if (ipp_attribute_t *text =
            ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        status.message = QString::fromUtf8(ippGetString(text, 0, nullptr));
    ippDelete(response);
    return status;
}

// The detail goes on its own line in parentheses, after the message.
[[noreturn]] void fail(const QString &message, const QString &detail = {})
{
    throw ReportError(detail.isEmpty() ? message : u"%1\n(%2)"_s.arg(message, detail));
}

} // namespace

bool PrinterQueue::isInstalled(const QString &name)
{
    // An empty name is treated as not installed without asking the service.
    return !name.isEmpty() && Destination(name).exists();
}

QString PrinterQueue::notInstalledMessage(const QString &name)
{
    return u"La impresora \"%1\" no esta instalada en este equipo."_s.arg(name);
}

void PrinterQueue::send(const QString &name, const QString &pdfPath, const QString &title,
                        std::chrono::milliseconds answer)
{
    {
        // This inner scope frees the destination before the job is submitted and followed.
        const Destination destination(name);
        if (!destination.exists())
            fail(notInstalledMessage(name));
        // A printer-state of 5 is IPP's "stopped"; the printer's own state message becomes the
        // detail.
        if (destination.option("printer-state") == u"5"_s)
            fail(u"La impresora \"%1\" esta detenida."_s.arg(name),
                 destination.option("printer-state-message"));
    }
    const QByteArray printer = name.toUtf8();
    const int jobId =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.constData(), pdfPath.toLocal8Bit().constData(),
                       title.toUtf8().constData(), 0, nullptr);
    // cupsPrintFile2 returns 0 when the job is refused; cupsLastErrorString explains why.
    if (jobId <= 0)
        fail(u"La impresora \"%1\" no acepto el documento."_s.arg(name),
             QString::fromUtf8(cupsLastErrorString()));

    QElapsedTimer clock;
    clock.start();
    JobStatus status;
    for (;;) {
        status = jobStatus(jobId);
        switch (status.state) {
        case IPP_JSTATE_COMPLETED:
            return;
        // fail never returns, so this case does not fall through into the aborted and cancelled
        // cases.
        case IPP_JSTATE_STOPPED:
            // Cancelled, or it would print whenever someone restarts the queue.
            cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), jobId, 0);
            fail(u"La impresora \"%1\" no recibio el documento."_s.arg(name), status.message);
        case IPP_JSTATE_ABORTED:
        case IPP_JSTATE_CANCELED:
            fail(u"La impresora \"%1\" no recibio el documento."_s.arg(name), status.message);
        default:
            break;
        }
        // The timeout is checked only after a status query, so a job that completes in the last
        // round still counts as received.
        if (clock.elapsed() >= answer.count())
            break;
        QThread::msleep(PollMs);
    }
    // Cancelled so that it never comes out late, after the lines were sent again.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), jobId, 0);
    // The seconds are rounded up, so 1500 ms reads as 2. The detail is the last printer message
    // seen.
    fail(u"La impresora \"%1\" no respondio en %2 segundos; el documento se cancelo."_s.arg(name)
             .arg((answer.count() + 999) / 1000),
         status.message);
}

} // namespace quendra::printing
