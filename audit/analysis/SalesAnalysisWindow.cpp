/*
 * Shows one row of local against delivery sales for a period in a grid, with a bar chart of the
 * shares beside it. The Captions list gives both the grid's column order and its headers. load
 * stores the computed result so that print reuses the same figures without querying again.
 */
#include "SalesAnalysisWindow.h"

#include "analysis/ChartPicture.h"
#include "common/AuditReport.h"
#include "common/RowListModel.h"
#include "frame/MainWindowBase.h"

#include <QChart>
#include <QChartView>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Each key must match a column written by SalesAnalysisResult::row. The order of this list is the
// order of the grid's columns.
const QList<QPair<QString, QString>> Captions = {
    {u"TCNT_FAC"_s, u"Cantidad"_s},
    {u"TTOT_FAC"_s, u"Total (RD$)"_s},
    {u"PDIA_FAC"_s, u"Promedio Diario (RD$)"_s},
    {u"PORD_FAC"_s, u"Promedio por Orden (RD$)"_s},
    {u"TCNT_FACL"_s, u"Cantidad Local"_s},
    {u"TTOT_FACL"_s, u"Total Local (RD$)"_s},
    {u"PDIA_FACL"_s, u"Promedio Diario Local (RD$)"_s},
    {u"PORD_FACL"_s, u"Promedio por Orden Local (RD$)"_s},
    {u"PTCNT_FACL"_s, u"%Cantidad Local"_s},
    {u"PTTOT_FACL"_s, u"%Total Local"_s},
    {u"TCNT_FACD"_s, u"Cantidad Delivery"_s},
    {u"TTOT_FACD"_s, u"Total Delivery (RD$)"_s},
    {u"PDIA_FACD"_s, u"Promedio Diario Delivery (RD$)"_s},
    {u"PORD_FACD"_s, u"Promedio por Orden Delivery (RD$)"_s},
    {u"PTCNT_FACD"_s, u"%Cantidad Delivery"_s},
    {u"PTTOT_FACD"_s, u"%Total Delivery"_s},
    {u"PTORD_FACD"_s, u"Prom. Tiempo Ordenes"_s}};

QStringList columnNames()
{
    QStringList names;
    for (const auto &c : Captions)
        names << c.first;
    return names;
}

} // namespace

SalesAnalysisWindow::SalesAnalysisWindow(MainWindowBase &main, QWidget *parent)
    : PeriodWindow(main, {u"TfrmCon_FAC6"_s, u"Consulta - Ventas - Analisis"_s, u"grdAnalisis"_s},
                   parent),
      m_model(new RowListModel(columnNames(), this)), m_chart(new QChartView)
{
    m_model->setCaptions(Captions);
    grid()->setModel(m_model);
    m_chart->setObjectName(u"chtAnalisis"_s);
    m_chart->setRenderHint(QPainter::Antialiasing);
    setSideView(m_chart);
    addReportButton(u"cmdGenerar"_s, u"&Generar Reporte"_s);
    resize(900, 420);
    initialize();
}

BarChartData SalesAnalysisWindow::chartData(const SalesAnalysisResult &r)
{
    // Two categories, each with a count share and a total share. The shares are percentages, which
    // is why 100 is passed last.
    return {u"Local y Delivery (%)"_s,
            {u"Local"_s, u"Delivery"_s},
            {{u"%Cantidad"_s, {r.local.countShare, r.delivery.countShare}},
             {u"%Total"_s, {r.local.totalShare, r.delivery.totalShare}}},
            100};
}

void SalesAnalysisWindow::load(const Period &period)
{
    // If compute throws, m_result keeps the previous period's figures, because the assignment
    // never happens.
    m_result = SalesAnalysis::compute(mainWindow().database(), period);
    m_model->setRows({m_result.row()});
    grid()->resizeColumnsToContents();
    // The previous chart is released by setChart, not deleted, so it is deleted here.
    QChart *old = m_chart->chart();
    m_chart->setChart(buildBarChart(chartData(m_result)));
    delete old;
}

QString SalesAnalysisWindow::print(int)
{
    AuditReport report(mainWindow(), this, u"rptFACAN.rav"_s);
    // printedRow, so the report gets the shares as text with two decimals.
    report.addRows(u"DAT_FAC6"_s, {m_result.printedRow()});
    report.setPeriod(u"FCH_FAC8"_s, period());
    // Set only when there are no valid invoices of any kind.
    if (m_result.all.count == 0)
        report.setParameter(u"sin_ventas"_s, u"1"_s);
    report.addPicture(u"grafico"_s, chartPicture(chartData(m_result)));
    return report.execute();
}

} // namespace quendra
