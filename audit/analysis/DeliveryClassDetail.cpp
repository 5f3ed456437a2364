/*
 * Shows the orders of one delivery class over a period in a paged grid, and prints them as a
 * report together with the class summary rows. The constructor and generateReport both build the
 * same statement from DeliveryClasses::orders. The grid reads it page by page through
 * PagedQueryModel, while the report takes it whole.
 */
#include "DeliveryClassDetail.h"

#include "analysis/DeliveryClasses.h"
#include "common/AuditReport.h"
#include "frame/widgets/MoneyColumnDelegate.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/PagedGrid.h"
#include "frame/widgets/PagedQueryModel.h"

#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

DeliveryClassDetail::DeliveryClassDetail(MainWindowBase &main, int classId, const Period &period,
                                         QList<QVariantMap> classes, QWidget *parent)
    : QWidget(parent), m_main(main), m_classId(classId), m_period(period),
      m_classes(std::move(classes)), m_model(new PagedQueryModel(this)),
      m_grid(new QTableView(this))
{
    setObjectName(u"TfrmCon_MDA2"_s);
    setWindowTitle(u"Consulta - Moda - Detalles"_s);
    m_report = new QPushButton(u"&Generar Reporte"_s, this);
    m_report->setObjectName(u"cmdGenerar"_s);
    connect(m_report, &QPushButton::clicked, this, &DeliveryClassDetail::generateReport);
    m_grid->setObjectName(u"grdDetalles"_s);
    setUpGrid(*m_grid);
    connect(m_model, &PagedQueryModel::fetchFailed, this,
            [this](const QString &text) { Messages::error(this, text); });
    new PagedGrid(m_grid, m_model);
    const auditsql::Statement s = DeliveryClasses::orders(m_classId, m_period);
    try {
        m_model->setStatement(main.database(), PageStatement(s.sql, s.binds, s.order));
        // A failed first load only shows its error, and the window still opens.
        m_model->loadFirst();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    showColumns(*m_grid, *m_model,
                {{u"DSC_MDA"_s, u"Clasificacion"_s},
                 {u"ID_FAC"_s, u"ID. Factura"_s},
                 {u"FCH_FAC"_s, u"Fecha"_s},
                 {u"NOM_CLT"_s, u"Cliente"_s},
                 {u"TEL_CLT"_s, u"Telefono"_s},
                 {u"EXT_SCLT"_s, u"Extencion"_s},
                 {u"DIR_FAC"_s, u"Direccion"_s}});
    // The money format is matched by column name against the model's record.
    MoneyColumnDelegate::apply(*m_grid, m_model->record(), {u"TOT_FAC"_s});
    resize(640, 360);
}

void DeliveryClassDetail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Placed by hand on each resize: the button stays 10 pixels from the right edge, and the grid
    // fills everything below y 75, with its height held at 0 for windows shorter than that.
    m_report->setGeometry(width() - 121, 38, 111, 32);
    m_grid->setGeometry(0, 75, width(), std::max(0, height() - 75));
}

void DeliveryClassDetail::generateReport()
{
    AuditReport report(m_main, this, u"rptMDA2.rav"_s);
    const auditsql::Statement s = DeliveryClasses::orders(m_classId, m_period);
    // all() gives the statement without paging, so the report holds every order and not just the
    // pages the grid has loaded.
    const PageStatement::Statement all = PageStatement(s.sql, s.binds, s.order).all();
    report.addRows(u"DAT_MDA2"_s, m_classes, {u"TTOT_FAC"_s});
    report.addStatement(u"MDA_DTA2"_s, {all.sql, all.binds}, {u"TOT_FAC"_s});
    report.setPeriod(u"FCH_MDA"_s, m_period);
    m_lastPdf = report.execute();
}

} // namespace quendra
