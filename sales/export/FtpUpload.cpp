#include "FtpUpload.h"

#include "CurlHandle.h"

#include <QFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// A read error aborts the transfer; at end of file read returns 0, which libcurl takes as the end
// of the upload.
size_t readFile(char *buffer, size_t size, size_t count, void *file)
{
    const qint64 n = static_cast<QFile *>(file)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

QString encoded(const QString &part)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

} // namespace

QString FtpUpload::url(const Target &target)
{
    QString path;
    // A leading "/" is the server's root, which the address spells %2F.
    if (target.folder.startsWith(u'/'))
        path = u"%2F"_s;
    for (const QString &part : target.folder.split(u'/', Qt::SkipEmptyParts))
        path += encoded(part) + u'/';
    return u"ftp://"_s + target.host + u':' + QString::number(target.port) + u'/' + path +
           encoded(target.remoteName);
}

TransferOutcome FtpUpload::send(const Target &target, const QString &localFile,
                                const TransferOptions &options, const TransferProgress &progress)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        TransferOutcome out;
        out.detail = u"No se pudo leer %1: %2"_s.arg(localFile, file.errorString());
        return out;
    }
    CurlHandle curl(options, progress);
    CURL *c = curl.get();
    if (c) {
        const QByteArray address = url(target).toUtf8();
        const QByteArray user = target.user.toUtf8();
        const QByteArray password = target.password.toUtf8();
        curl_easy_setopt(c, CURLOPT_URL, address.constData());
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(c, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &readFile);
        curl_easy_setopt(c, CURLOPT_READDATA, &file);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        // Try is the default, so any value other than Required or Off also asks for TLS only when
        // the server offers it.
        long tls = CURLUSESSL_TRY;
        if (options.tls == TransferOptions::Tls::Required)
            tls = CURLUSESSL_ALL;
        else if (options.tls == TransferOptions::Tls::Off)
            tls = CURLUSESSL_NONE;
        curl_easy_setopt(c, CURLOPT_USE_SSL, tls);
        // The address is the server's own: its passive address may be a
        // private one behind a router, which the control connection's is not.
        curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    }
    return curl.perform();
}

} // namespace quendra
