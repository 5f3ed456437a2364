#pragma once

#include <QPointer>
#include <QWidget>

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace quendra {

class SalesMainWindow;
class WebExport;

// "Reportes WEB - Envio": sends the sales and cash counts of a date range to
// the business's web server in one press. The work runs on a thread of its
// own, so the window keeps answering and "&Cancelar" stops it cleanly.
class ExportWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ExportWindow(SalesMainWindow &main, QWidget *parent = nullptr);
    ~ExportWindow() override;

    QDateEdit *dtpDesde;
    QDateEdit *dtpHasta;
    QLabel *lblEstado;
    QProgressBar *pgbProgreso;
    QPushButton *cmdGenerar;
    QPushButton *cmdCancelar;

    bool running() const { return m_thread != nullptr; }

public slots:
    void generateAndSend();
    // Stops a running export, or closes the window.
    void cancel();

signals:
    // An export ended and its message (if any) was shown.
    void exportEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showStatus(const QString &text);
    void showProgress(int value, int maximum);
    void ended(int outcome, const QString &message);
    void setBusy(bool busy);

    SalesMainWindow &m_main;
    QThread *m_thread = nullptr;
    QPointer<WebExport> m_job;
    bool m_closeWhenDone = false;
};

} // namespace quendra
