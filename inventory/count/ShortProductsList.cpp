/*
 * Shows the unbalanced lines of one count in a grid. showFor runs the StockQuery for the count and
 * opens the window only when rows come back. The constructor turns each CountBalance into a grid
 * row of count id, product name and four quantities.
 */
#include "count/ShortProductsList.h"

#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/ModelQuery.h"
#include "stock/StockQuery.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
// "##############0.00"
QString quantityText(int value)
{
    // Example: 7 becomes "7.00" and -3 becomes "-3.00".
    return QString::number(value, 'f', 2);
}
} // namespace

ShortProductsList *ShortProductsList::showFor(MainWindowBase *main, int countId)
{
    QList<CountBalance> rows;
    try {
        rows = StockQuery::shortProducts(main->database(), countId);
    } catch (const DbError &e) {
        Messages::error(main, e.userText());
        // On a query error the message is shown on the main window and no window is made.
        return nullptr;
    }
    // With no rows, nothing is created and nullptr is returned.
    if (rows.isEmpty())
        return nullptr;
    auto *window = new ShortProductsList(rows);
    main->openTied(nullptr, window);
    return window;
}

ShortProductsList::ShortProductsList(const QList<CountBalance> &rows, QWidget *parent)
    : QWidget(parent), m_rows(rows)
{
    setObjectName(u"TfrmMan_ICT3"_s);
    setWindowTitle(u"Cuadre de Turno - Productos Desbalanceados"_s);
    auto *model = new QStandardItemModel(this);
    model->setHorizontalHeaderLabels({u"Cuadre de Turno"_s, u"Producto"_s, u"Cuadre"_s,
                                      u"Cdr. del Sistema"_s, u"Ajustes"_s, u"Balance"_s});
    for (const CountBalance &row : rows) {
        QList<QStandardItem *> cells{new QStandardItem(QString::number(row.countId)),
                                     new QStandardItem(row.productName)};
        // The order matches the last four headers: Cuadre, Cdr. del Sistema, Ajustes, Balance.
        // Example: counted 10, expected 12 and adjustments 1 show a balance of -1.00.
        for (int value : {row.CDR_ICT, row.SCDR_ICT, row.CTD_ACT, row.BAL_PDT}) {
            auto *cell = new QStandardItem(quantityText(value));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cells << cell;
        }
        model->appendRow(cells);
    }
    grdDatos = new QTableView(this);
    grdDatos->setObjectName(u"grdDatos"_s);
    setUpGrid(*grdDatos);
    grdDatos->setModel(model);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdDatos);
    resize(640, 320);
}

} // namespace quendra
