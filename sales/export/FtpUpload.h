#pragma once

#include "CurlTransfer.h"

namespace quendra {

// One file up to an FTP server: passive, binary, IPv4, into a folder that
// must exist; TLS as the options choose (with Try, explicit TLS when the
// server offers it, plain FTP when it has none). The password goes to the
// library alone, never into an address or a text.
class FtpUpload
{
public:
    struct Target
    {
        QString host;
        int port = 21;
        QString user;
        QString password;
        QString folder; // "/reportes" from the login's root, "reportes" from its home
        QString remoteName;
    };

    static TransferOutcome send(const Target &target, const QString &localFile,
                                const TransferOptions &options,
                                const TransferProgress &progress = {});
    // ftp://host:port/<folder>/<name>, each part percent-encoded.
    static QString url(const Target &target);
};

} // namespace quendra
