#pragma once

#include <QString>
#include <functional>

namespace quendra {

// What the FTP upload and the import call share: TLS choice, time limits and
// the form of their answer.
struct TransferOptions
{
    enum class Tls { Try, Required, Off };
    Tls tls = Tls::Try;
    QString caFile; // PEM certificates trusted beside the system's; empty: the system's
    int connectSeconds = 20;
    // A transfer that moves nothing for this long is given up.
    int stallSeconds = 60;

    // "try", "required" or "off" as the settings write it; Try otherwise.
    static Tls tlsFrom(const QString &setting);
};

struct TransferOutcome
{
    enum class Status {
        Done,
        Unreachable, // no connection: the host is unknown, closed or silent
        Refused,     // the server turned the user or the password down
        Failed,      // anything else: `detail` says what, with the server's answer
        Stopped      // the caller asked to stop
    };
    Status status = Status::Failed;
    long serverCode = 0; // last FTP reply or HTTP status
    QString detail;      // the library's text and the server's last answer
    QByteArray body;     // the HTTP answer, kept short

    bool ok() const { return status == Status::Done; }
};

// Called with the bytes sent and the total; returning false stops the transfer.
using TransferProgress = std::function<bool(qint64 sent, qint64 total)>;

// The transfer library starts once per process, before any thread uses it.
void prepareTransfers();

} // namespace quendra
