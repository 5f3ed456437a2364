/*
 * Sends a laid-out report to a printer, a preview dialog or files. Every path first applies the
 * ReportPage to the document and the device, so the layout matches the paper. PDFs pass through
 * renderPdf, which checks that bytes reached the device. Fixed-path files go through QSaveFile, so
 * a failed write leaves any earlier file as it was. archivePdf instead claims a name no file has
 * yet. Failures become ReportError with the path in native separators.
 */
#include "ReportOutput.h"

#include "ReportError.h"
#include "ReportPage.h"
#include "frame/Clock.h"
#include "frame/ModalGuard.h"
#include "frame/PrivateFiles.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void cannotWrite(const QString &path, const QString &why)
{
    throw ReportError(u"No se pudo escribir el archivo %1: %2"_s.arg(native(path), why));
}

// A finger has no Escape key: large "Imprimir" and "Cerrar" under the page.
void addTouchButtons(QPrintPreviewDialog *dialog, QPrintPreviewWidget *view)
{
    // Without a box layout or a preview widget the stock dialog is shown without the large
    // buttons.
    auto *layout = qobject_cast<QBoxLayout *>(dialog->layout());
    if (!layout || !view)
        return;
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *print = new QPushButton(u"&Imprimir"_s, dialog);
    print->setObjectName(u"cmdImprimir"_s);
    auto *close = new QPushButton(u"&Cerrar"_s, dialog);
    close->setObjectName(u"cmdCerrar"_s);
    for (QPushButton *button : {print, close}) {
        button->setMinimumSize(160, 56);
        // Off so that focus does not make either button the dialog's default for Enter.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout->addLayout(row);
    // Prints through the preview widget onto the dialog's printer, then closes the dialog as
    // accepted.
    QObject::connect(print, &QPushButton::clicked, dialog, [dialog, view] {
        view->print();
        dialog->accept();
    });
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace

QPrinterInfo ReportOutput::choosePrinter(const QString &name)
{
    // No installed printers gives a null info even when a name was asked for.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return {};
    if (!name.isEmpty()) {
        const QPrinterInfo named = QPrinterInfo::printerInfo(name);
        if (!named.isNull())
            return named;
    }
    const QPrinterInfo fallback = QPrinterInfo::defaultPrinter();
    // With no default printer, the first installed one is used; the list is known to be non-empty
    // here.
    return fallback.isNull() ? QPrinterInfo::availablePrinters().constFirst() : fallback;
}

bool ReportOutput::print(QTextDocument &document, const ReportPage &page,
                         const QString &printerName)
{
    const QPrinterInfo info = choosePrinter(printerName);
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(JobTitle);
    page.apply(document, printer);
    document.print(&printer);
    return true;
}

void ReportOutput::preview(QTextDocument &document, const ReportPage &page,
                           const QString &printerName, QWidget *parent)
{
    const QPrinterInfo info = choosePrinter(printerName);
    // Unlike print(), the preview opens even with no printer installed; the printer then keeps its
    // own default name.
    QPrinter printer(QPrinter::HighResolution);
    if (!info.isNull())
        printer.setPrinterName(info.printerName());
    printer.setDocName(JobTitle);
    page.apply(document, printer);

    // On the heap and run through the guard: a logout or a timer may close
    // the window that asked for the preview while it is open.
    auto *dialog = new QPrintPreviewDialog(&printer, parent);
    dialog->setWindowTitle(PreviewTitle);
    // Each paint request applies the page to the printer the dialog passes in, so the layout
    // follows that printer rather than the one set up above.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [&document, &page](QPrinter *target) {
                         page.apply(document, *target);
                         document.print(target);
                     });
    if (auto *view = dialog->findChild<QPrintPreviewWidget *>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        // Opens at 100 %.
        view->setZoomFactor(1.0);
        addTouchButtons(dialog, view);
    }
    // Without a window manager "maximised" means nothing; fill the screen ourselves.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog->setGeometry(screen->availableGeometry());
    // The maximised flag is still set for systems where a window manager honours it.
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    ModalGuard::exec(dialog);
}

void ReportOutput::renderPdf(QTextDocument &document, const ReportPage &page, QIODevice &device,
                             const QString &path)
{
    {
        // The writer lives in its own block so it is gone before the device position is read.
        QPdfWriter writer(&device);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(u"Quendra"_s);
        page.apply(document, writer);
        document.print(&writer);
    }
    // Position 0 means nothing reached the device.
    if (device.pos() == 0)
        cannotWrite(path, u"el documento no se pudo generar"_s);
}

void ReportOutput::writePdf(QTextDocument &document, const ReportPage &page, const QString &path)
{
    // Checked before QSaveFile can create the file.
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    renderPdf(document, page, file, path);
    // Only the commit replaces the target; when renderPdf throws, the uncommitted QSaveFile is
    // discarded and any old file stays.
    if (!file.commit())
        cannotWrite(path, file.errorString());
    // A new printout is its owner's only; an existing file keeps what was set.
    if (!existed)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString ReportOutput::archivePdf(QTextDocument &document, const ReportPage &page,
                                 const QString &folder, const QString &baseName)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        cannotWrite(folder, u"no se pudo crear la carpeta"_s);
    // Printed sales are the business's data: as private as the database.
    PrivateFiles::closeToOthers(folder);
    // The stem is <base>_<stamp>; the loop tries <stem>.pdf, then <stem>_2.pdf, <stem>_3.pdf and
    // so on.
    const QString stem =
        QDir(folder).filePath(baseName + u'_' + Clock::now().toString(u"yyyyMMdd_hhmmss_zzz"_s));
    for (int n = 1;; ++n) {
        const QString path = n == 1 ? stem + u".pdf"_s : u"%1_%2.pdf"_s.arg(stem).arg(n);
        QFile file(path);
        // NewOnly claims the name atomically, so two runs never share a file.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            try {
                renderPdf(document, page, file, path);
            } catch (const ReportError &) {
                // A failed render leaves no empty file in the archive.
                file.remove();
                throw;
            }
            return path;
        }
        // An open that failed for a name that is not taken (permissions, a full disk) ends the
        // loop with an error; a taken name moves on to the next suffix.
        if (!file.exists())
            cannotWrite(path, file.errorString());
    }
}

void ReportOutput::writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Any of the three failures throws; an uncommitted QSaveFile leaves the earlier file
    // untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        cannotWrite(path, file.errorString());
}

} // namespace quendra
