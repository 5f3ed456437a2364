#pragma once

#include "dgii/files/TaxMonth.h"

#include <QWidget>
#include <optional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace quendra {

class MainWindowBase;
class TaxLineModel;

// "Reportes DGII": a month's sales (607) and voided receipts (608) as the
// files will carry them, the consumer receipts the authority's form asks for
// as one total, and what looks wrong, before each file is saved where the
// user chooses.
class TaxReportWindow : public QWidget
{
    Q_OBJECT
public:
    using Kind = taxreports::MonthlyFiles::Kind;

    explicit TaxReportWindow(MainWindowBase &main, QWidget *parent = nullptr);
    ~TaxReportWindow() override;

    QDateEdit *dtpMes() const { return m_month; }
    QTabWidget *tabs() const { return m_tabs; }
    TaxLineModel *salesModel() const { return m_sales; }
    TaxLineModel *voidsModel() const { return m_voids; }
    TaxLineModel *warningsModel() const { return m_warnings; }
    QPushButton *cmdGuardar(Kind kind) const;
    QPushButton *cmdCerrar() const { return m_close; }
    // The consumer summary's boxes by objectName ("txtCantidad", ...).
    QLineEdit *summaryBox(const QString &name) const;
    // The month last read; nothing before the first reading or after a failed one.
    const taxreports::TaxMonth *report() const { return m_report ? &*m_report : nullptr; }
    // The name the save dialog proposes.
    QString suggestedFileName(Kind kind) const;

public slots:
    // Reads the chosen month.
    void filter();
    // Asks where, then saves.
    void chooseAndSave(Kind kind);
    // Saves the file of the month read at `path`, after the user confirmed
    // any warnings; false when it was not saved (the reason was shown).
    bool saveFile(Kind kind, const QString &path);

private:
    QTableView *addGrid(const QString &name, const QString &caption, TaxLineModel *model);
    QWidget *buildSummary();
    void showSummary();

    MainWindowBase &m_main;
    QDateEdit *m_month;
    QTabWidget *m_tabs;
    TaxLineModel *m_sales;
    TaxLineModel *m_voids;
    TaxLineModel *m_warnings;
    QPushButton *m_save607;
    QPushButton *m_save608;
    QPushButton *m_close;
    std::optional<taxreports::TaxMonth> m_report;
};

} // namespace quendra
