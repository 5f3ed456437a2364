#pragma once

#include <QString>

class QIODevice;
class QPrinterInfo;
class QTextDocument;
class QWidget;

namespace quendra {

class ReportPage;

// Puts a laid-out report on paper or in a file. Errors throw ReportError
// naming the file.
class ReportOutput
{
public:
    static inline const QString JobTitle = QStringLiteral("Impresion de Reporte - Reporte");
    static inline const QString PreviewTitle = QStringLiteral("Vista Previa del Reporte");

    // The installed printer of that name, else the default printer; a null
    // info when no printer is installed at all.
    static QPrinterInfo choosePrinter(const QString &name);

    // Returns false, printing nothing, when no printer is installed.
    static bool print(QTextDocument &document, const ReportPage &page, const QString &printerName);
    // Modal, maximised, at 100 %; returns when the user closes it.
    static void preview(QTextDocument &document, const ReportPage &page, const QString &printerName,
                        QWidget *parent);

    static void writePdf(QTextDocument &document, const ReportPage &page, const QString &path);
    // Writes <folder>/<base>_<yyyyMMdd_hhmmss_zzz>.pdf under a name no other
    // file has (a suffix _2, _3 … when taken); returns its path.
    static QString archivePdf(QTextDocument &document, const ReportPage &page,
                              const QString &folder, const QString &baseName);
    static void writeFile(const QString &path, const QByteArray &bytes);

private:
    static void renderPdf(QTextDocument &document, const ReportPage &page, QIODevice &device,
                          const QString &path);
};

} // namespace quendra
