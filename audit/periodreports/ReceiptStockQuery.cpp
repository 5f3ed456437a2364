/*
 * Shows the stock of receipt series on the shared query window, with two "Ver:" choices. The
 * constructor adds the "Organizar:" and "Tipo de C.F.:" combos and fills the types from NCF_TIP,
 * then calls initialize(). filterQuery gives the base window the series select, with a bound type
 * condition for "Por Tipo", plus the order "Organizar:" picks. statement() wraps that query in an
 * ordered outer select for the report, and generateReport prints it and keeps the PDF path.
 */
#include "ReceiptStockQuery.h"

#include "common/AuditReport.h"
#include "frame/Db.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

QueryWindow::Options windowOptions()
{
    QueryWindow::Options o;
    o.objectName = u"TfrmCon_NCF"_s;
    o.caption = u"Consulta - Comprobantes Fiscales (Existencia)"_s;
    o.filters = {u"Todos"_s, u"Por Tipo"_s};
    o.gridName = u"grdComprobantes"_s;
    o.columns = {{u"ID_NCF"_s, u"ID#"_s},     {u"INC_NCF"_s, u"Inicio"_s},
                 {u"TIP_NCF"_s, u"Tipo"_s},   {u"CNT_NCF"_s, u"Cantidad"_s},
                 {u"MIN_NCF"_s, u"Minimo"_s}, {u"NCF_CNT"_s, u"Restantes"_s},
                 {u"EST_NCF"_s, u"Estado"_s}};
    o.gridTopMargin = queryrows::gridTopBelow(2);
    o.reportButtonOffset = 121;
    return o;
}

// The numbers of each series not yet used, and what that leaves: more than
// the minimum, 1 up to the minimum, or none.
const QString SeriesSelect =
    u"SELECT DAT_NCF.ID_NCF, COALESCE(DAT_NCF.INC_NCF, '') AS INC_NCF, DAT_NCF.COD_TIP,"
    " NCF_TIP.DSC_TNCF AS TIP_NCF, DAT_NCF.CNT_NCF, DAT_NCF.MIN_NCF,"
    " COALESCE(NCF_BAL.NCF_CNT, 0) AS NCF_CNT,"
    " CASE WHEN COALESCE(NCF_BAL.NCF_CNT, 0) > DAT_NCF.MIN_NCF THEN 'Suficiente'"
    " WHEN COALESCE(NCF_BAL.NCF_CNT, 0) > 0 THEN 'En el minimo' ELSE 'Agotado' END AS EST_NCF"
    " FROM DAT_NCF LEFT JOIN (SELECT NCF_CTL.COD_NCF, COUNT(NCF_CTL.COD_NCF) AS NCF_CNT"
    " FROM NCF_CTL WHERE NCF_CTL.USD_NCF = 0 GROUP BY NCF_CTL.COD_NCF) NCF_BAL"
    " ON NCF_BAL.COD_NCF = DAT_NCF.ID_NCF"
    " LEFT JOIN NCF_TIP ON NCF_TIP.ID_TNCF = DAT_NCF.COD_TIP"_s;

} // namespace

ReceiptStockQuery::ReceiptStockQuery(MainWindowBase &main, QWidget *parent)
    : QueryWindow(main.database(), windowOptions(), parent), m_main(main)
{
    auto *organizeLabel = new QLabel(u"Organizar:"_s, this);
    organizeLabel->setGeometry(142, queryrows::top(1), 90, queryrows::Height);
    m_organize = new QComboBox(this);
    m_organize->setObjectName(u"cbxOrganizar"_s);
    m_organize->addItems({u"Por ID#"_s, u"Por Inicio"_s, u"Por Tipo"_s});
    organizeLabel->setBuddy(m_organize);
    m_organize->setGeometry(232, queryrows::top(1), 120, queryrows::Height);
    m_typeLabel = new QLabel(u"Tipo de C.F.:"_s, this);
    m_typeLabel->setGeometry(192, queryrows::top(0), 90, queryrows::Height);
    m_type = new QComboBox(this);
    m_type->setObjectName(u"cbxTipo"_s);
    m_typeLabel->setBuddy(m_type);
    m_type->setGeometry(282, queryrows::top(0), 200, queryrows::Height);
    // If the type read fails, the error is shown and the type list stays empty, but the window
    // still finishes building and calls initialize().
    try {
        QSqlQuery types =
            run(main.database(), u"SELECT ID_TNCF, DSC_TNCF FROM NCF_TIP ORDER BY ID_TNCF"_s);
        // Each type is shown by its description and carries its ID as item data. filterQuery binds
        // that ID for "Por Tipo".
        while (types.next())
            m_type->addItem(types.value(1).toString(), types.value(0));
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    initialize();
}

void ReceiptStockQuery::showFilterControls(int index)
{
    m_typeLabel->setVisible(index == PorTipo);
    m_type->setVisible(index == PorTipo);
}

QueryWindow::FilterQuery ReceiptStockQuery::filterQuery(int index) const
{
    // Each entry is indexed by "Organizar:": 0 sorts by ID, 1 by start then ID, 2 by type then ID.
    // ID_NCF comes last as the tie-breaker.
    static const QList<QStringList> orders = {
        {u"ID_NCF"_s}, {u"INC_NCF"_s, u"ID_NCF"_s}, {u"COD_TIP"_s, u"ID_NCF"_s}};
    // An index out of range, such as -1 when the combo has no selection, falls back to the ID
    // order.
    const QStringList order = orders.value(m_organize->currentIndex(), orders.first());
    if (index == PorTipo)
        return {SeriesSelect + u" WHERE DAT_NCF.COD_TIP = ?"_s, {m_type->currentData()}, order};
    return {SeriesSelect, {}, order};
}

auditsql::Statement ReceiptStockQuery::statement() const
{
    // Reads the current "Ver:" and "Organizar:" at call time, so the report follows the controls
    // as they are now.
    const FilterQuery q = filterQuery(cbxFiltro()->currentIndex());
    // Wrapping the query as R lets ORDER BY use output names. For example, "Por Inicio" gives
    // "SELECT * FROM (...) R ORDER BY INC_NCF, ID_NCF".
    return {u"SELECT * FROM ("_s + q.sql + u") R ORDER BY "_s + q.orderColumns.join(u", "_s),
            q.binds, q.orderColumns};
}

void ReceiptStockQuery::generateReport()
{
    // The report reads the rows as view NCF_EXT and the "Ver:" text as parameter filtro.
    AuditReport report(m_main, this, u"rptNCF_EXT.rav"_s);
    report.addStatement(u"NCF_EXT"_s, statement());
    report.setParameter(u"filtro"_s, cbxFiltro()->currentText());
    // Keeps execute()'s result for lastReportPdf().
    m_lastPdf = report.execute();
}

} // namespace quendra
