#pragma once

#include "SaleViews.h"
#include "frame/report/ReportRun.h"

#include <QPointer>
#include <chrono>

class QWidget;

namespace quendra::printing {

struct PrintContext;

// One run of a sale report: its views (the business data, parameters and
// priorities always among them) and parameters, sent to the preview or the
// default printer, or straight to a printer named by the data.
class PrintoutRun
{
public:
    PrintoutRun(const PrintContext &context, const QString &reportFile);

    void addHeader(const QString &view, const QVariantMap &header);
    void addLines(const QString &view, const Rows &lines);
    void setParameter(const QString &name, const QString &value);

    // The preview, or the default printer, as the installation's settings say.
    void show();
    // Lays the report out into a PDF (the archive copy is left as for any run).
    void renderTo(const QString &pdfPath);
    // Straight to the printer of that name, followed until it has the document.
    void sendTo(const QString &printer, std::chrono::milliseconds answer);
    // The orders printer (DAT_PMT.IMOD_PMT) when one is set; otherwise as show().
    void sendToOrdersPrinter(const QSqlDatabase &db, std::chrono::milliseconds answer);

private:
    ReportRun m_run;
    QString m_file;
};

} // namespace quendra::printing
