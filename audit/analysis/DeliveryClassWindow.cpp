/*
 * Shows, for the chosen period, how many delivery orders and what total fall in each delivery-time
 * class, as a grid beside a bar chart, and opens the orders of a class on request. load fills the
 * row model from DeliveryClasses::summary and rebuilds the chart from the same rows through
 * chartData. showDetail passes the selected class and the classes with a higher id to a
 * DeliveryClassDetail and keeps this window disabled while that detail is open. print hands the
 * same rows, the period and a chart picture to an AuditReport.
 */
#include "DeliveryClassWindow.h"

#include "analysis/ChartPicture.h"
#include "analysis/DeliveryClassDetail.h"
#include "analysis/DeliveryClasses.h"
#include "common/AuditReport.h"
#include "common/RowListModel.h"
#include "frame/MainWindowBase.h"
#include "frame/widgets/WindowOpener.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

DeliveryClassWindow::DeliveryClassWindow(MainWindowBase &main, QWidget *parent)
    : PeriodWindow(main, {u"TfrmCon_MDA"_s, u"Consulta - Moda"_s, u"grdModa"_s}, parent),
      m_model(new RowListModel({u"COD_MDA"_s, u"DSC_MDA"_s, u"CNT_FAC"_s, u"TTOT_FAC"_s}, this)),
      m_chart(new QChartView)
{
    m_model->setCaptions({{u"COD_MDA"_s, u"Clasificacion"_s},
                          {u"DSC_MDA"_s, u"Descripcion"_s},
                          {u"CNT_FAC"_s, u"Cantidad"_s},
                          {u"TTOT_FAC"_s, u"Total (RD$)"_s}});
    grid()->setModel(m_model);
    grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The action is a child of the grid, so with ActionsContextMenu it appears when the grid is
    // right-clicked.
    m_detailEntry = new QAction(u"&Ver Detalle"_s, grid());
    m_detailEntry->setObjectName(u"VerDetalle1"_s);
    grid()->addAction(m_detailEntry);
    connect(m_detailEntry, &QAction::triggered, this, &DeliveryClassWindow::showDetail);
    m_chart->setObjectName(u"chtModa"_s);
    m_chart->setRenderHint(QPainter::Antialiasing);
    setSideView(m_chart);
    addReportButton(u"cmdGenerar"_s, u"&Generar Reporte"_s);
    resize(900, 420);
    initialize();
}

BarChartData DeliveryClassWindow::chartData(const QList<QVariantMap> &summary)
{
    // One series named "Cantidad". Categories and values are appended in the same loop, so bar i
    // always belongs to summary row i.
    BarChartData data{u"Ordenes por tiempo de entrega"_s, {}, {{u"Cantidad"_s, {}}}};
    for (const QVariantMap &row : summary) {
        data.categories << row.value(u"DSC_MDA"_s).toString();
        data.series.first().second << row.value(u"CNT_FAC"_s).toDouble();
    }
    return data;
}

void DeliveryClassWindow::load(const Period &period)
{
    m_model->setRows(DeliveryClasses::summary(mainWindow().database(), period));
    grid()->resizeColumnsToContents();
    if (m_model->rowCount() > 0)
        grid()->selectRow(0);
    // QChartView releases the previous chart without deleting it, so it is taken before setChart
    // and deleted after, once the view no longer uses it.
    QChart *old = m_chart->chart();
    m_chart->setChart(buildBarChart(chartData(m_model->rows())));
    delete old;
}

void DeliveryClassWindow::showDetail()
{
    // With no current index the first row is used. An empty model, or a detail already open (the
    // QPointer is still non-null), makes this a no-op.
    const int row = grid()->currentIndex().isValid() ? grid()->currentIndex().row() : 0;
    if (row >= m_model->rowCount() || m_detail)
        return;
    const int classId = m_model->rows().at(row).value(u"COD_MDA"_s).toInt();
    QList<QVariantMap> classes;
    // The classes are chosen with COD_MDA >= classId, the same test as the WHERE of
    // DeliveryClasses::orders. For example, with classes 1, 2 and 3 and class 2 selected, rows 2
    // and 3 are passed.
    for (const QVariantMap &r : m_model->rows()) {
        if (r.value(u"COD_MDA"_s).toInt() >= classId)
            classes << r;
    }
    m_detail = new DeliveryClassDetail(mainWindow(), classId, period(), classes);
    // The classification waits while its detail is open.
    setEnabled(false);
    // When the detail is destroyed, m_detail goes null and this window is enabled again, so a new
    // detail can be opened.
    connect(m_detail, &QObject::destroyed, this, [this] { setEnabled(true); });
    openTiedWindow(this, nullptr, m_detail);
}

QString DeliveryClassWindow::print(int)
{
    AuditReport report(mainWindow(), this, u"rptMDA.rav"_s);
    // TTOT_FAC is passed as the money column of the MDA_DTA view.
    report.addRows(u"MDA_DTA"_s, m_model->rows(), {u"TTOT_FAC"_s});
    report.setPeriod(u"FCH_MDA"_s, period());
    qint64 orders = 0;
    for (const QVariantMap &row : m_model->rows())
        orders += row.value(u"CNT_FAC"_s).toLongLong();
    // The count is summed over all classes. An order in overlapping classes counts more than once,
    // but the sum is zero only when no class has any order.
    if (orders == 0)
        report.setParameter(u"sin_ordenes"_s, u"1"_s);
    // The picture is built again from the model rows rather than taken from the view on screen.
    report.addPicture(u"grafico"_s, chartPicture(chartData(m_model->rows())));
    return report.execute();
}

} // namespace quendra
