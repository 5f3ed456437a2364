#pragma once

#include <QString>
#include <QStringList>

// The printers of the CUPS server that scripts/cups-test-server.sh starts:
// QUENDRA_TEST_CUPS_SERVER names it and QUENDRA_TEST_CUPS_JOBS the folder
// where its listeners keep what each printer received.
namespace CupsTestPrinters {

inline const QString Cocina = QStringLiteral("QUENDRA_COCINA");
inline const QString Bar = QStringLiteral("QUENDRA_BAR");
inline const QString Postres = QStringLiteral("QUENDRA_POSTRES");
inline const QString Caja = QStringLiteral("QUENDRA_CAJA");         // the default printer
inline const QString Apagada = QStringLiteral("QUENDRA_APAGADA");   // nobody answers
inline const QString Detenida = QStringLiteral("QUENDRA_DETENIDA"); // queue stopped
inline const QString NotInstalled = QStringLiteral("IMPRESORA_QUE_NO_EXISTE");

// Empty when the server is there; otherwise the reason to skip.
QString unavailable();
// Points this process's print service at the test server.
void useServer();
// Forgets every job the printers kept so far.
void clearJobs();
// The jobs a printer has received, oldest first.
QStringList jobs(const QString &printer);
// Waits (up to 20 s) until the printer has `count` jobs: jobs that go through
// Qt's printing are handed to CUPS without being followed.
QStringList waitForJobs(const QString &printer, int count);
// What a received job reads, as pdftotext lays it out.
QString text(const QString &jobPath);

} // namespace CupsTestPrinters
