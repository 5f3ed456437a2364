/*
 * Builds one libcurl easy handle with the settings both transfers share, and turns curl's result
 * into a TransferOutcome. The constructor starts the library once per process, then sets time
 * limits, the trust file and two callbacks that get `this` back. onHeader keeps the last reply
 * line, and onProgress passes the counts to the caller's TransferProgress, whose false answer
 * aborts the transfer. perform reports a failed start when curl_easy_init gave no handle.
 */
#include "CurlHandle.h"

#include <mutex>

using namespace Qt::StringLiterals;

namespace quendra {

// Only exact, case-sensitive matches count, so "Required" or an empty setting falls to Try.
TransferOptions::Tls TransferOptions::tlsFrom(const QString &setting)
{
    if (setting == u"required"_s)
        return Tls::Required;
    if (setting == u"off"_s)
        return Tls::Off;
    return Tls::Try;
}

void prepareTransfers()
{
    static std::once_flag once;
    // call_once makes any other first caller wait until the single curl_global_init has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHandle::CurlHandle(const TransferOptions &options, const TransferProgress &progress)
    : m_curl(nullptr), m_progress(progress)
{
    prepareTransfers();
    m_curl = curl_easy_init();
    // A null handle is kept as it is and no option is set on it; perform reports it.
    if (!m_curl)
        return;
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(options.connectSeconds));
    // With a limit of 1 byte a second, a transfer that stays under that rate for stallSeconds is
    // aborted as a timeout.
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(options.stallSeconds));
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &CurlHandle::onHeader);
    // The static callbacks get `this` back as their user pointer; copying is deleted, so that
    // pointer stays this object's.
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
    // Progress callbacks are off by default in libcurl; without this, onProgress would never run
    // and a stop request would go unheard.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlHandle::onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    if (!options.caFile.isEmpty())
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, options.caFile.toLocal8Bit().constData());
}

CurlHandle::~CurlHandle()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

size_t CurlHandle::onHeader(char *data, size_t size, size_t count, void *self)
{
    // The callback must return exactly `bytes`; any other count makes libcurl abort the transfer
    // with a write error.
    const size_t bytes = size * count;
    const QString line = QString::fromUtf8(data, qsizetype(bytes)).trimmed();
    // FTP replies ("530 Login incorrect.") and HTTP status lines, not headers.
    if (!line.isEmpty() && (line.at(0).isDigit() || line.startsWith(u"HTTP/"_s)))
        static_cast<CurlHandle *>(self)->m_lastReply = line;
    return bytes;
}

int CurlHandle::onProgress(void *self, curl_off_t, curl_off_t, curl_off_t total, curl_off_t now)
{
    auto *handle = static_cast<CurlHandle *>(self);
    // Example: a callback that answers false at now=4096, total=10000 sets m_stopped and returns
    // 1, so curl_easy_perform ends with CURLE_ABORTED_BY_CALLBACK, which becomes Stopped. An empty
    // progress never stops.
    if (handle->m_progress && !handle->m_progress(qint64(now), qint64(total))) {
        handle->m_stopped = true;
        return 1;
    }
    return 0;
}

TransferOutcome CurlHandle::perform()
{
    TransferOutcome out;
    if (!m_curl) {
        out.detail = u"No se pudo iniciar la biblioteca de transferencias."_s;
        return out;
    }
    const CURLcode rc = curl_easy_perform(m_curl);
    long code = 0;
    // The response code stays 0 when no reply arrived, and the timeout case below relies on that.
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
    out.serverCode = code;
    // The error buffer holds a detailed text only when curl wrote one; otherwise the generic text
    // for rc is used.
    QString text = QString::fromUtf8(m_error).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(rc));
    out.detail =
        m_lastReply.isEmpty() ? text : text + u" (el servidor respondio: "_s + m_lastReply + u')';
    switch (rc) {
    case CURLE_OK:
        out.status = TransferOutcome::Status::Done;
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        // Only a stop this handle recorded counts as Stopped; any other callback abort is Failed.
        out.status = m_stopped ? TransferOutcome::Status::Stopped : TransferOutcome::Status::Failed;
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        out.status = TransferOutcome::Status::Unreachable;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        // Silent before any answer: nobody there.
        out.status =
            code == 0 ? TransferOutcome::Status::Unreachable : TransferOutcome::Status::Failed;
        break;
    case CURLE_LOGIN_DENIED:
        out.status = TransferOutcome::Status::Refused;
        break;
    default:
        out.status = TransferOutcome::Status::Failed;
    }
    return out;
}

} // namespace quendra
