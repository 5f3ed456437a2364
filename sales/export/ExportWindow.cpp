/*
 * Builds the window that sends a date range's web export and drives one WebExport job on a QThread
 * of its own. Pressing the generate button copies what the job needs from the main window's
 * context, connects the job's status, progress and finished signals back to this window and starts
 * the thread. The main window's menu bar and shortcut bar stay disabled until ended runs. While a
 * job runs, Cancelar and closing the window only ask it to stop. ended, reached through the
 * finished signal, restores the window and closes it when a close was asked for meanwhile.
 */
#include "ExportWindow.h"

#include "SalesMainWindow.h"
#include "WebExport.h"

#include "frame/Connection.h"
#include "frame/DbError.h"
#include "frame/InstallationKey.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QDateEdit *dateEdit(const QString &name, const QDate &date, QWidget *parent)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setMinimumWidth(160);
    return edit;
}

} // namespace

ExportWindow::ExportWindow(SalesMainWindow &main, QWidget *parent) : QWidget(parent), m_main(main)
{
    setObjectName(u"TfrmGen_REXP"_s);
    setWindowTitle(u"Reportes WEB - Envio"_s);
    // Both fields start on the date of the main window's workstation shift, so a one-day export of
    // that shift needs no editing.
    const QDate workingDate = main.workstationShift().date;
    dtpDesde = dateEdit(u"dtpDesde"_s, workingDate, this);
    dtpHasta = dateEdit(u"dtpHasta"_s, workingDate, this);
    auto *dates = new QFormLayout;
    dates->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    dates->addRow(u"Desde:"_s, dtpDesde);
    dates->addRow(u"Hasta:"_s, dtpHasta);

    lblEstado = new QLabel(WebExport::idleText(), this);
    lblEstado->setObjectName(u"lblEstado"_s);
    lblEstado->setAlignment(Qt::AlignCenter);
    lblEstado->setWordWrap(true);
    pgbProgreso = new QProgressBar(this);
    pgbProgreso->setObjectName(u"pgbProgreso"_s);
    pgbProgreso->setRange(0, 100);
    pgbProgreso->setValue(0);

    cmdGenerar = new QPushButton(u"&Generar y Enviar Reporte"_s, this);
    cmdGenerar->setObjectName(u"cmdGenerar"_s);
    cmdGenerar->setDefault(true);
    cmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    connect(cmdGenerar, &QPushButton::clicked, this, &ExportWindow::generateAndSend);
    connect(cmdCancelar, &QPushButton::clicked, this, &ExportWindow::cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGenerar);
    buttons->addWidget(cmdCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addSpacing(8);
    layout->addWidget(lblEstado);
    layout->addWidget(pgbProgreso);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(460, 260);
}

// A running job is asked to stop first, so the wait lasts only until the job notices the stop
// rather than for the whole export.
ExportWindow::~ExportWindow()
{
    if (m_thread) {
        if (m_job)
            m_job->stop();
        m_thread->wait();
    }
}

// Only the date fields and the generate button are disabled here; Cancelar stays enabled so a
// running export can still be stopped.
void ExportWindow::setBusy(bool busy)
{
    dtpDesde->setEnabled(!busy);
    dtpHasta->setEnabled(!busy);
    cmdGenerar->setEnabled(!busy);
    // Nothing else starts from the main window meanwhile; this window stays usable.
    if (m_main.menuBar())
        m_main.menuBar()->setEnabled(!busy);
    if (m_main.shortcutBar())
        m_main.shortcutBar()->setEnabled(!busy);
}

void ExportWindow::generateAndSend()
{
    if (running())
        return;
    // Setup carries copies of the context's values, so the worker thread never reads the main
    // window's context.
    WebExport::Setup setup;
    const AppContext &context = m_main.context();
    setup.wdir = context.wdir;
    setup.dataSourceName = context.dataSourceName;
    setup.settings = context.settings;
    // A missing installation key is reported before any thread starts, so there is nothing to
    // undo.
    try {
        setup.installationKey = InstallationKey::key();
    } catch (const ConfigError &e) {
        Messages::error(this, e.message());
        return;
    }
    // This function runs on the worker thread; its captures are copies made here, and it passes
    // the job's connection name on to openSharedDatabase.
    setup.connect = [settings = context.settings, wdir = context.wdir,
                     source = context.dataSourceName](const QString &name) {
        return openSharedDatabase(name, settings, wdir, source);
    };
    auto *job =
        new WebExport(std::move(setup), ExportRange::ordered(dtpDesde->date(), dtpHasta->date()));
    // m_job is a QPointer, so once the thread's finished signal has deleted the job it reads as
    // null and stop is never called on a deleted object.
    m_job = job;
    // The job is created on this thread, so these signals, emitted from the worker thread, arrive
    // queued and run on the GUI thread.
    connect(job, &WebExport::statusChanged, this, &ExportWindow::showStatus);
    connect(job, &WebExport::progressChanged, this, &ExportWindow::showProgress);
    connect(job, &WebExport::finished, this,
            [this](WebExport::Outcome outcome, const QString &message) {
                ended(int(outcome), message);
            });
    // The thread and the job are both deleted later once the thread finishes, so neither is
    // deleted here; m_thread only marks that an export is running.
    m_thread = QThread::create([job] { job->run(); });
    connect(m_thread, &QThread::finished, job, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    setBusy(true);
    m_thread->start();
}

void ExportWindow::showStatus(const QString &text)
{
    lblEstado->setText(text);
}

void ExportWindow::showProgress(int value, int maximum)
{
    // The maximum changes between steps: 100 for percentages, and the file's kilobytes during the
    // upload.
    pgbProgreso->setRange(0, maximum);
    pgbProgreso->setValue(value);
}

// finished is emitted at the end of run, so the thread may still be returning; the wait makes sure
// it has stopped before m_thread is cleared and running() turns false.
void ExportWindow::ended(int outcome, const QString &message)
{
    if (m_thread) {
        m_thread->wait();
        m_thread = nullptr;
    }
    setBusy(false);
    lblEstado->setText(WebExport::idleText());
    pgbProgreso->setRange(0, 100);
    pgbProgreso->setValue(0);
    // A stop shows no message, since the user asked for it.
    switch (WebExport::Outcome(outcome)) {
    case WebExport::Outcome::Sent:
        Messages::information(this, message);
        break;
    case WebExport::Outcome::Failed:
        Messages::error(this, message);
        break;
    case WebExport::Outcome::Stopped:
        break;
    }
    emit exportEnded();
    // Set by closeEvent when a close came in while the export was running, so the window closes
    // now that it has ended.
    if (m_closeWhenDone)
        closeWindow(this);
}

void ExportWindow::cancel()
{
    // While running, the button only asks for a stop; the window stays open and ended resets it.
    if (running()) {
        if (m_job)
            m_job->stop();
        return;
    }
    closeWindow(this);
}

void ExportWindow::closeEvent(QCloseEvent *event)
{
    // The close is refused and deferred to ended, so the window never goes away while the job
    // still uses the database and the files.
    if (running()) {
        // Closed once the export has put everything back.
        m_closeWhenDone = true;
        if (m_job)
            m_job->stop();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace quendra
