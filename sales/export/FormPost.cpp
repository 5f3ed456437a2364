/*
 * Sends a multipart form POST through a CurlHandle, keeps the start of the server's answer, and
 * turns any non-2xx reply of a completed transfer into a failure carrying the status and that
 * answer.
 */
#include "FormPost.h"

#include "CurlHandle.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr qsizetype KeptAnswerBytes = 2000;

// Keeps at most KeptAnswerBytes of the answer but always reports the whole chunk as taken, since
// libcurl aborts a transfer when the callback returns less; with 1500 bytes kept and a 1000-byte
// chunk, 500 are appended.
size_t keepAnswer(char *data, size_t size, size_t count, void *body)
{
    auto *kept = static_cast<QByteArray *>(body);
    const qsizetype bytes = qsizetype(size * count);
    if (kept->size() < KeptAnswerBytes)
        kept->append(data, std::min(bytes, KeptAnswerBytes - kept->size()));
    return size * count;
}

} // namespace

TransferOutcome FormPost::send(const QString &url, const Fields &fields,
                               const TransferOptions &options, const TransferProgress &progress)
{
    CurlHandle curl(options, progress);
    CURL *c = curl.get();
    QByteArray body;
    curl_mime *form = nullptr;
    const QByteArray address = url.toUtf8();
    if (c) {
        form = curl_mime_init(c);
        for (const auto &[name, value] : fields) {
            curl_mimepart *part = curl_mime_addpart(form);
            curl_mime_name(part, name.toUtf8().constData());
            const QByteArray data = value.toUtf8();
            curl_mime_data(part, data.constData(), size_t(data.size()));
        }
        curl_easy_setopt(c, CURLOPT_URL, address.constData());
        curl_easy_setopt(c, CURLOPT_MIMEPOST, form);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &keepAnswer);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    }
    TransferOutcome out = curl.perform();
    if (form)
        curl_mime_free(form);
    out.body = body;
    // For example, a 404 whose page reads "Not Found" gives "HTTP 404: Not Found"; answers over
    // 300 characters are cut and end in "...".
    if (out.ok() && (out.serverCode < 200 || out.serverCode > 299)) {
        out.status = TransferOutcome::Status::Failed;
        QString answer = QString::fromUtf8(body).simplified();
        if (answer.size() > 300)
            answer = answer.left(300) + u"..."_s;
        out.detail =
            u"HTTP %1"_s.arg(out.serverCode) + (answer.isEmpty() ? QString() : u": "_s + answer);
    }
    return out;
}

} // namespace quendra
