/*
 * Collects what one report run needs: the template file, parameters, named data views and a
 * destination. execute() renders the template to HTML and lays it out as a QTextDocument for its
 * ReportPage. It archives a PDF copy when the install settings name a folder, then delivers to the
 * destination. Views held in memory go into the template context; streamed views are passed to the
 * template separately, to be read while it renders.
 */
#include "ReportRun.h"

#include "PlainTextWriter.h"
#include "ReportError.h"
#include "ReportOutput.h"
#include "ReportPage.h"
#include "ReportTemplate.h"
#include "RtfWriter.h"
#include "frame/Clock.h"
#include "frame/Helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace quendra {

ReportRun::ReportRun(const QString &wdir, const InstallSettings &settings)
    : m_wdir(wdir), m_settings(settings)
{
}

// The install settings are loaded from the same working folder.
ReportRun::ReportRun(const QString &wdir) : ReportRun(wdir, InstallSettings::load(wdir)) {}

QString ReportRun::reportsFolder(const QString &wdir)
{
    // Templates live under Datos/Reportes in the working folder.
    return QDir(wdir).filePath(u"Datos/Reportes"_s);
}

void ReportRun::setProjectFile(const QString &fileName)
{
    m_fileName = fileName;
}

QString ReportRun::projectPath() const
{
    // An absolute file name is returned as it is.
    return QDir(reportsFolder(m_wdir)).filePath(m_fileName);
}

void ReportRun::setParameter(const QString &name, const QString &value)
{
    // A second value under the same name replaces the first.
    m_parameters.insert(name, value);
}

void ReportRun::addView(const ReportView &view)
{
    // Keyed by name, so a later view with the same name replaces the earlier one.
    m_views.insert(view.name(), view);
}

void ReportRun::addView(const QString &name, QSqlQuery &query, const QStringList &moneyColumns)
{
    addView(ReportView::fromQuery(name, query, moneyColumns));
}

void ReportRun::addView(const QString &name, QSqlQueryModel &model, const QStringList &moneyColumns)
{
    addView(ReportView::fromModel(name, model, moneyColumns));
}

void ReportRun::addView(const QString &name, const QList<QVariantMap> &rows,
                        const QStringList &moneyColumns)
{
    addView(ReportView(name, rows, moneyColumns));
}

void ReportRun::addView(const QString &name, std::shared_ptr<const ReportRowSource> source,
                        const QStringList &moneyColumns)
{
    addView(ReportView(name, std::move(source), moneyColumns));
}

void ReportRun::setDestination(ReportDestination destination, const QString &outputFile)
{
    m_destination = destination;
    m_outputFile = outputFile;
}

QVariantMap ReportRun::context() const
{
    QVariantMap context;
    context.insert(u"hoy"_s, fecha_corta(Clock::today()));
    context.insert(u"hora"_s, hora_texto(Clock::now().time()));
    for (const ReportView &view : m_views) {
        // Streamed views hold no rows to put in the context or count.
        if (view.isStreamed())
            continue;
        const QString name = view.connectionName();
        context.insert(name, view.printedRows());
        // The count goes in as text, and _empty as a boolean for conditions.
        context.insert(name + u"_count"_s, QString::number(view.rows().size()));
        context.insert(name + u"_empty"_s, view.rows().isEmpty());
    }
    // Parameters go in last, so one named like a view or like "hoy" overrides it.
    for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
        context.insert(it.key(), it.value());
    return context;
}

QString ReportRun::renderHtml() const
{
    QList<ReportView> streamed;
    for (const ReportView &view : m_views) {
        if (view.isStreamed())
            streamed << view;
    }
    // The template is loaded from disk on every render.
    return ReportTemplate::load(projectPath()).render(context(), streamed);
}

void ReportRun::execute()
{
    // Cleared first so an archive from an earlier run cannot satisfy printOrFail.
    m_archivedPdf.clear();
    // Checked before any rendering or archiving is done.
    requireOutputFile();
    const QString html = renderHtml();
    // The page is read from the rendered HTML, so the template itself can produce the meta tag.
    const ReportPage page = ReportPage::fromHtml(html);
    QTextDocument document;
    // Set before setHtml so unstyled text is laid out in this font.
    document.setDefaultFont(page.defaultFont());
    document.setHtml(html);
    const QString baseName = QFileInfo(m_fileName).completeBaseName();
    // The template's title is kept when present; otherwise the file's base name becomes the title
    // that renderPdf writes into PDFs.
    if (document.metaInformation(QTextDocument::DocumentTitle).isEmpty())
        document.setMetaInformation(QTextDocument::DocumentTitle, baseName);
    if (!m_settings.pdfFolder.isEmpty()) {
        // A relative folder is taken from the working folder.
        const QString folder = QDir(m_wdir).absoluteFilePath(m_settings.pdfFolder);
        // The archive copy is made whatever the destination, including HTML or text files.
        m_archivedPdf = ReportOutput::archivePdf(document, page, folder, baseName);
    }
    deliver(html, document, page);
}

void ReportRun::requireOutputFile() const
{
    const bool toFile =
        m_destination != ReportDestination::Preview && m_destination != ReportDestination::Printer;
    if (toFile && m_outputFile.isEmpty())
        throw ReportError(u"No se indico el archivo de salida del reporte %1"_s.arg(m_fileName));
}

void ReportRun::deliver(const QString &html, QTextDocument &document, const ReportPage &page)
{
    switch (m_destination) {
    case ReportDestination::Preview:
        // With previews turned off in the settings, a preview request prints straight away.
        if (m_settings.preview)
            ReportOutput::preview(document, page, m_printerName, m_parent);
        else
            printOrFail(document, page);
        break;
    case ReportDestination::Printer:
        printOrFail(document, page);
        break;
    case ReportDestination::Pdf:
        ReportOutput::writePdf(document, page, m_outputFile);
        break;
    case ReportDestination::Html:
        ReportOutput::writeFile(m_outputFile, html.toUtf8());
        break;
    case ReportDestination::Rtf:
        // The RTF gets the sheet layout; a roll is given its A4-length placeholder here.
        ReportOutput::writeFile(m_outputFile, RtfWriter::write(document, page.layout()));
        break;
    case ReportDestination::Text:
        ReportOutput::writeFile(m_outputFile, PlainTextWriter::write(document).toUtf8());
        break;
    }
}

void ReportRun::printOrFail(QTextDocument &document, const ReportPage &page)
{
    // print() fails only when no printer is installed.
    if (ReportOutput::print(document, page, m_printerName))
        return;
    // Without printers a run that already left its PDF in the report folder is done.
    if (m_archivedPdf.isEmpty())
        throw ReportError(
            u"No hay ninguna impresora instalada para imprimir el reporte %1"_s.arg(m_fileName));
}

} // namespace quendra
