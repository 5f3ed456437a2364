#pragma once

#include "common/Period.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace quendra {

class MainWindowBase;

// The frame of the audit program's period windows: "Fch. Inicio:" and
// "Fch. Fin:" (or one "Fecha:"), both today at opening, "&Filtrar" (run at
// opening too) with the dates in ascending order, the report buttons on the
// right, the grid below at the window height less 75, and room beside the
// grid for a chart. What a window computes and prints is its own.
class PeriodWindow : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString objectName;
        QString caption;
        QString gridName;
        bool singleDate = false;
    };

    PeriodWindow(MainWindowBase &main, const Options &options, QWidget *parent = nullptr);

    MainWindowBase &mainWindow() const { return m_main; }
    QDateEdit *dtpFechaIni() const { return m_first; }
    QDateEdit *dtpFechaFin() const { return m_last; }
    QDateEdit *dtpFecha() const { return m_first; }
    QPushButton *cmdFiltrar() const { return m_run; }
    QPushButton *cmdGenerar() const { return m_reports.value(0); }
    QTableView *grid() const { return m_grid; }
    // The period of the last "&Filtrar".
    const Period &period() const { return m_period; }
    // The PDF the last report left in the report folder, if the settings ask for one.
    const QString &lastReportPdf() const { return m_lastPdf; }

public slots:
    void filter();
    void placeControls();

protected:
    // Reads the rows of the period into the window (throws DbError).
    virtual void load(const Period &period) = 0;
    // Prints report `index` (0 for "&Generar Reporte"); returns its archived PDF.
    virtual QString print(int index) = 0;

    // Adds a report button; the first is "&Generar Reporte".
    QPushButton *addReportButton(const QString &objectName, const QString &text);
    // Places a chart (or any view) on the right of the grid.
    void setSideView(QWidget *view);
    // Call at the end of the subclass's constructor: runs "&Filtrar".
    void initialize();

    void resizeEvent(QResizeEvent *event) override;

private:
    void printReport(int index);

    MainWindowBase &m_main;
    QLabel *m_firstLabel = nullptr;
    QLabel *m_lastLabel = nullptr;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_last = nullptr;
    QPushButton *m_run = nullptr;
    QPushButton *m_close = nullptr;
    QList<QPushButton *> m_reports;
    QTableView *m_grid = nullptr;
    QWidget *m_side = nullptr;
    Period m_period;
    QString m_lastPdf;
};

} // namespace quendra
