#pragma once

#include "ReportDestination.h"
#include "ReportView.h"
#include "frame/InstallSettings.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QSqlQuery;
class QSqlQueryModel;
class QTextDocument;

namespace quendra {

class ReportPage;

// One run of a report file of <wdir>/Datos/Reportes/: set the file, the
// parameters (all text) and the data views, then execute. The template sees
// each view as "d_rpt_<view>" (a list of rows), "d_rpt_<view>_count" and
// "d_rpt_<view>_empty", each parameter by its name, and "hoy" and "hora".
// A view given a row source is read while the report renders, never held.
class ReportRun
{
public:
    ReportRun(const QString &wdir, const InstallSettings &settings);
    // Reads the settings of the program folder.
    explicit ReportRun(const QString &wdir);

    static QString reportsFolder(const QString &wdir);

    void setProjectFile(const QString &fileName);
    QString projectPath() const;
    void setParameter(const QString &name, const QString &value);
    void clearParameters() { m_parameters.clear(); }

    // A view added again under the same name replaces the earlier one.
    void addView(const ReportView &view);
    void addView(const QString &name, QSqlQuery &query, const QStringList &moneyColumns = {});
    void addView(const QString &name, QSqlQueryModel &model, const QStringList &moneyColumns = {});
    void addView(const QString &name, const QList<QVariantMap> &rows,
                 const QStringList &moneyColumns = {});
    void addView(const QString &name, std::shared_ptr<const ReportRowSource> source,
                 const QStringList &moneyColumns = {});
    void clearViews() { m_views.clear(); }

    // The printer by its name; the default printer when none is installed by that name.
    void setPrinterName(const QString &name) { m_printerName = name; }
    // Preview by default; file destinations need the output file.
    void setDestination(ReportDestination destination, const QString &outputFile = {});
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    // What the template is filled with, but for the views read from a source.
    QVariantMap context() const;
    QString renderHtml() const;
    // Runs the report to its destination; with the "reports/pdf_folder" setting
    // it also leaves a PDF there. With "reports/preview" off a preview becomes
    // a print. Throws ReportError with the Spanish message to show.
    void execute();
    // The PDF the last execute left in the report folder, if any.
    const QString &archivedPdf() const { return m_archivedPdf; }

private:
    void deliver(const QString &html, QTextDocument &document, const ReportPage &page);
    void printOrFail(QTextDocument &document, const ReportPage &page);
    void requireOutputFile() const;

    QString m_wdir;
    InstallSettings m_settings;
    QString m_fileName;
    QMap<QString, QString> m_parameters;
    QMap<QString, ReportView> m_views;
    QString m_printerName;
    ReportDestination m_destination = ReportDestination::Preview;
    QString m_outputFile;
    QPointer<QWidget> m_parent;
    QString m_archivedPdf;
};

} // namespace quendra
