/*
 * Wraps one ReportRun for a sale template. The constructor sets the template, the parent window
 * and the shared company, parameter and priority views. Callers then add header and line views,
 * which carry their money columns, and pick a destination. sendTo renders a PDF into a temporary
 * folder and hands it to PrinterQueue, which waits for the printer.
 */
#include "PrintoutRun.h"

#include "PrinterQueue.h"
#include "SalePrintouts.h"
#include "frame/report/ReportError.h"
#include "frame/report/ReportOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace quendra::printing {

PrintoutRun::PrintoutRun(const PrintContext &context, const QString &reportFile)
    : m_run(context.wdir), m_file(reportFile)
{
    m_run.setProjectFile(reportFile);
    m_run.setParentWidget(context.parent);
    SaleViews::addCommonViews(m_run, context.db);
}

void PrintoutRun::addHeader(const QString &view, const QVariantMap &header)
{
    m_run.addView(view, QList<QVariantMap>{header}, SaleViews::headerMoney());
}

void PrintoutRun::addLines(const QString &view, const Rows &lines)
{
    m_run.addView(view, lines, SaleViews::lineMoney());
}

void PrintoutRun::setParameter(const QString &name, const QString &value)
{
    m_run.setParameter(name, value);
}

void PrintoutRun::show()
{
    m_run.setDestination(ReportDestination::Preview);
    m_run.execute();
}

void PrintoutRun::renderTo(const QString &pdfPath)
{
    m_run.setDestination(ReportDestination::Pdf, pdfPath);
    m_run.execute();
}

void PrintoutRun::sendTo(const QString &printer, std::chrono::milliseconds answer)
{
    // The check comes before rendering, so a missing printer costs no layout work.
    if (!PrinterQueue::isInstalled(printer))
        throw ReportError(PrinterQueue::notInstalledMessage(printer));
    // The folder and its PDF are removed when sendTo returns, which is only after
    // PrinterQueue::send has finished following the job.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw ReportError(
            u"No se pudo preparar el reporte %1: %2"_s.arg(m_file, folder.errorString()));
    // The PDF is named after the template; for example, "rptFAC2.rav" gives "rptFAC2.pdf".
    const QString pdf = folder.filePath(QFileInfo(m_file).completeBaseName() + u".pdf"_s);
    renderTo(pdf);
    PrinterQueue::send(printer, pdf, ReportOutput::JobTitle, answer);
}

void PrintoutRun::sendToOrdersPrinter(const QSqlDatabase &db, std::chrono::milliseconds answer)
{
    const QString printer = SaleViews::ordersPrinter(db);
    // A blank orders-printer setting falls back to the preview or the default printer.
    if (printer.isEmpty())
        show();
    else
        sendTo(printer, answer);
}

} // namespace quendra::printing
