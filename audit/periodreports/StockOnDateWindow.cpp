/*
 * Lists every product whose computed stock is not zero on the single date in "Fecha:", and prints
 * that list. The constructor sets a six-column row model on the grid, adds one report button and
 * calls initialize(). Each "&Filtrar" reaches load(), which fills the model from stockRows(). The
 * button reaches print(), which hands the same model rows to the report.
 */
#include "StockOnDateWindow.h"

#include "common/AuditReport.h"
#include "common/RowListModel.h"
#include "frame/Db.h"
#include "frame/MainWindowBase.h"
#include "inventory/stock/ProductNames.h"
#include "inventory/stock/StockQuery.h"

#include <QHeaderView>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

StockOnDateWindow::StockOnDateWindow(MainWindowBase &main, QWidget *parent)
    : PeriodWindow(
          main, {u"TfrmCon_EPDT"_s, u"Consulta - Inventario - Existencia"_s, u"grdDatos"_s, true},
          parent),
      m_model(new RowListModel(
          {u"COD_PDT"_s, u"IDN_PDT"_s, u"PDT_FAC"_s, u"TEXT_PDT"_s, u"SBL_PDT"_s, u"FCH_PDT"_s},
          this))
{
    m_model->setCaptions({{u"COD_PDT"_s, u"Producto"_s},
                          {u"IDN_PDT"_s, u"Codigo"_s},
                          {u"PDT_FAC"_s, u"Producto"_s},
                          {u"TEXT_PDT"_s, u"Existencia"_s},
                          {u"SBL_PDT"_s, u"Unidad"_s},
                          {u"FCH_PDT"_s, u"Fecha"_s}});
    grid()->setModel(m_model);
    // This is the only report button, so print() ignores its index.
    addReportButton(u"cmdGenerar"_s, u"&Generar Reporte"_s);
    initialize();
}

QList<QVariantMap> StockOnDateWindow::stockRows(const QSqlDatabase &db, const QDate &date)
{
    // Stock of every product on the date, keyed by product ID. A product absent from the hash
    // reads as 0 below.
    const QHash<int, int> stock = StockQuery::stockOn(db, date, StockProducts::All);
    QSqlQuery products =
        run(db, u"SELECT DAT_PDT.ID_PDT, DAT_PDT.IDN_PDT, "_s + productDisplayNameSql() +
                    u" AS PDT_FAC, DAT_UND.SBL_UND FROM DAT_PDT"_s + presentationJoinSql() +
                    u" LEFT JOIN DAT_UND ON DAT_UND.ID_UND = DAT_PDT.COD_UND"
                    " ORDER BY DAT_PDT.ID_PDT"_s);
    QList<QVariantMap> rows;
    while (products.next()) {
        const int id = products.value(0).toInt();
        const int onHand = stock.value(id);
        // Only 0 is skipped, so a negative stock still gets a row.
        if (onHand == 0)
            continue;
        // The keys match the model's columns. FCH_PDT repeats the chosen date on every row.
        rows << QVariantMap{{u"COD_PDT"_s, id},
                            {u"IDN_PDT"_s, products.value(1).toString()},
                            {u"PDT_FAC"_s, products.value(2).toString()},
                            {u"TEXT_PDT"_s, onHand},
                            {u"SBL_PDT"_s, products.value(3).toString()},
                            {u"FCH_PDT"_s, date}};
    }
    return rows;
}

void StockOnDateWindow::load(const Period &period)
{
    // Only period.first is read, because the window has a single date.
    m_model->setRows(stockRows(mainWindow().database(), period.first));
    grid()->resizeColumnsToContents();
}

QString StockOnDateWindow::print(int)
{
    AuditReport report(mainWindow(), this, u"rptEPDT.rav"_s);
    // Prints the rows already in the grid rather than a fresh read, so the report matches the
    // screen.
    report.addRows(u"DAT_EPDT"_s, m_model->rows());
    // period() is the period of the last "&Filtrar", not the date currently in the edit.
    report.setPeriod(u"FCH_EPDT"_s, period());
    return report.execute();
}

} // namespace quendra
