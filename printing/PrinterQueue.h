#pragma once

#include <QString>
#include <chrono>

namespace quendra::printing {

// A printer of the system's print service (CUPS) by the name the data gives
// it. Unlike a print through Qt, a job sent here is followed until the printer
// has taken it, so a kitchen printer that is off or refuses the job is known
// before its lines count as sent.
class PrinterQueue
{
public:
    static bool isInstalled(const QString &name);

    // Sends a PDF and waits until the printer has received it. A printer that
    // is missing, stopped or refuses the job, or that has not taken it within
    // `answer` (the job is then cancelled, so it never prints late), throws
    // ReportError with a Spanish message naming the printer.
    static void send(const QString &name, const QString &pdfPath, const QString &title,
                     std::chrono::milliseconds answer);

    static QString notInstalledMessage(const QString &name);
};

} // namespace quendra::printing
