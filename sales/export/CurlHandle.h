#pragma once

#include "CurlTransfer.h"

#include <QByteArray>
#include <curl/curl.h>

namespace quendra {

// One easy handle with what both transfers set: time limits, TLS trust, the
// progress and stop callback, and the server's last answer line kept.
class CurlHandle
{
public:
    CurlHandle(const TransferOptions &options, const TransferProgress &progress);
    ~CurlHandle();
    CurlHandle(const CurlHandle &) = delete;
    CurlHandle &operator=(const CurlHandle &) = delete;

    CURL *get() const { return m_curl; }
    // Runs the transfer and fills what every outcome carries.
    TransferOutcome perform();
    // The server's last non-empty reply line (FTP) or status line (HTTP).
    const QString &lastReply() const { return m_lastReply; }
    bool stopped() const { return m_stopped; }

private:
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t total, curl_off_t now);

    CURL *m_curl;
    TransferProgress m_progress;
    QString m_lastReply;
    char m_error[CURL_ERROR_SIZE] = {};
    bool m_stopped = false;
};

} // namespace quendra
