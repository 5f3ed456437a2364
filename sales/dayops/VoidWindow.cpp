/*
 * Lists the invoices not yet voided in a paged grid keyed on ID_FAC, and voids the current one
 * with the chosen reason. voidCurrent checks the rows, the reason and the user's confirmation,
 * calls InvoiceVoid::apply and prints the voided invoice on success. It then reloads the grid
 * around the same position and refreshes an open invoice list. The search window reaches back
 * through moveToDispatch, which loads the page holding an invoice when that page is not loaded.
 * Database errors show as messages and leave the window open.
 */
#include "VoidWindow.h"

#include "InvoiceVoid.h"
#include "VoidSearch.h"
#include "frame/Db.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/report/ReportError.h"
#include "frame/widgets/MaintenanceList.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/MoneyColumnDelegate.h"
#include "frame/widgets/PagedGrid.h"
#include "frame/widgets/PagedQueryModel.h"
#include "frame/widgets/WindowOpener.h"
#include "invoicing/VoidReasons.h"
#include "printing/SalePrintouts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Voided invoices are filtered out, so each successful void drops a row from the list.
const QString ListSql =
    u"SELECT ID_FAC, IDN_FAC, FCH_FAC, COD_CLT, NOM_CLT, DCL_CLT, DIR_FAC, STOT_FAC, DES_FAC, "
    "IMP_FAC, IMP2_FAC, PMT1_FAC, PMT12_FAC, PMT2_FAC, PMT22_FAC, TOT_FAC, PEF_FAC, PTR_FAC, "
    "TDV_FAC, EST_FAC FROM DAT_FAC WHERE EST_FAC <> 'AN'"_s;

const QList<GridColumn> Columns = {
    {u"IDN_FAC"_s, u"Despacho"_s},     {u"FCH_FAC"_s, u"Fecha"_s},
    {u"COD_CLT"_s, u"Cod. Cliente"_s}, {u"NOM_CLT"_s, u"Cliente"_s},
    {u"DCL_CLT"_s, u"RNC o Cedula"_s}, {u"DIR_FAC"_s, u"Direccion"_s},
    {u"STOT_FAC"_s, u"Sub-Total"_s},   {u"DES_FAC"_s, u"% Desc."_s},
    {u"IMP_FAC"_s, u"% ITBIS"_s},      {u"IMP2_FAC"_s, u"ITBIS"_s},
    {u"PMT1_FAC"_s, u"Parametro 1"_s}, {u"PMT12_FAC"_s, u"Monto Param. 1"_s},
    {u"PMT2_FAC"_s, u"Parametro 2"_s}, {u"PMT22_FAC"_s, u"Monto Param. 2"_s},
    {u"TOT_FAC"_s, u"Total"_s},        {u"PEF_FAC"_s, u"Pago Efectivo"_s},
    {u"PTR_FAC"_s, u"Pago Tarjeta"_s}, {u"TDV_FAC"_s, u"Devuelta"_s},
    {u"EST_FAC"_s, u"Estado"_s},
};

const QStringList AmountColumns = {u"STOT_FAC"_s, u"DES_FAC"_s,   u"IMP_FAC"_s,  u"IMP2_FAC"_s,
                                   u"PMT1_FAC"_s, u"PMT12_FAC"_s, u"PMT2_FAC"_s, u"PMT22_FAC"_s,
                                   u"TOT_FAC"_s,  u"PEF_FAC"_s,   u"PTR_FAC"_s,  u"TDV_FAC"_s};

} // namespace

VoidWindow::VoidWindow(MainWindowBase *main, QWidget *parent) : QWidget(parent), m_main(main)
{
    setObjectName(u"TfrmAnl_FAC"_s);
    setWindowTitle(u"Anulacion - Facturas"_s);
    m_model = new PagedQueryModel(this);
    // Pages are keyed on ID_FAC, the same key that positionOf, findRow and the reload positions
    // below use.
    m_model->setStatement(main->database(), PageStatement(ListSql, {}, {u"ID_FAC"_s}));
    connect(m_model, &PagedQueryModel::fetchFailed, this,
            [this](const QString &text) { Messages::error(this, text); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(u"grdFacturas"_s);
    setUpGrid(*m_grid);
    new PagedGrid(m_grid, m_model);

    // Reached from the grid's context menu; the same action is handed to openTiedWindow along with
    // the search window.
    m_searchEntry = new QAction(u"Buscar"_s, m_grid);
    m_searchEntry->setObjectName(u"Buscar1"_s);
    m_grid->addAction(m_searchEntry);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_searchEntry, &QAction::triggered, this, &VoidWindow::openSearch);

    m_reason = new QComboBox(this);
    m_reason->setObjectName(u"cbxMotivo"_s);
    for (const invoicing::VoidReason &r : invoicing::VoidReason::all())
        m_reason->addItem(r.caption(), r.code);
    m_reason->setCurrentIndex(m_reason->findData(invoicing::VoidReason::Default));
    auto *reasonLabel = new QLabel(u"Motivo:"_s, this);
    reasonLabel->setBuddy(m_reason);

    m_void = new QPushButton(u"&Anular"_s, this);
    m_void->setObjectName(u"cmdAnular"_s);
    connect(m_void, &QPushButton::clicked, this, &VoidWindow::voidCurrent);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reasonLabel);
    buttons->addWidget(m_reason);
    buttons->addStretch(1);
    buttons->addWidget(m_void);
    // A finger closes the window here rather than at the title bar's small box.
    auto *close = new QPushButton(u"Ce&rrar"_s, this);
    close->setObjectName(u"cmdCerrar"_s);
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(780, 420);

    // The invoice to void is usually one of the last.
    reload({});
}

VoidWindow::~VoidWindow()
{
    // The search window is made without a parent widget, so it is closed here when it is still
    // open.
    if (m_search)
        closeWindow(m_search);
}

qint64 VoidWindow::currentInvoice() const
{
    const QModelIndex index = m_grid->currentIndex();
    // 0 when no row is current.
    if (!index.isValid())
        return 0;
    return m_model->record(index.row()).value(u"ID_FAC"_s).toLongLong();
}

void VoidWindow::moveToRow(int row)
{
    // A row of -1, as from an empty last page, leaves the selection alone.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The cursor lands on the dispatch column, or on column 0 when the record has none.
    const int column = m_model->record().indexOf(u"IDN_FAC"_s);
    m_grid->setCurrentIndex(m_model->index(row, std::max(0, column)));
    m_grid->scrollTo(m_grid->currentIndex());
}

bool VoidWindow::moveToDispatch(const QString &dispatch)
{
    // Lowest ID_FAC among the non-voided invoices with that dispatch, so of duplicates the lowest
    // ID wins; a SQL NULL means none.
    const QVariant id = scalar(m_main->database(),
                               u"SELECT MIN(ID_FAC) FROM DAT_FAC WHERE IDN_FAC = ? "
                               "AND EST_FAC <> 'AN'"_s,
                               {dispatch});
    if (!id.isValid() || id.isNull())
        return false;
    const auto position = m_model->positionOf(u"ID_FAC"_s, id);
    if (!position)
        return false;
    // A row already in the loaded pages is used as it is; otherwise the page around its position
    // is loaded.
    int row = m_model->findRow(u"ID_FAC"_s, id);
    if (row < 0)
        row = m_model->loadAround(*position);
    moveToRow(row);
    return true;
}

void VoidWindow::refresh()
{
    // An invalid current index, as on an empty grid, reloads the last page instead.
    const QModelIndex index = m_grid->currentIndex();
    // A voided invoice leaves the list; the one after it takes its place.
    reload(index.isValid() ? m_model->positionAt(index.row()) : QVariantList());
}

void VoidWindow::reload(const QVariantList &position)
{
    // Compared after loading: a change, as from the empty model before the first load, sets up the
    // amount delegates and the visible columns again.
    const int columns = m_model->columnCount();
    int row = -1;
    try {
        if (position.isEmpty()) {
            m_model->loadLast();
            // The last row of the last page, the highest ID_FAC, becomes current; -1 when the page
            // is empty.
            row = m_model->rowCount() - 1;
        } else {
            row = m_model->loadAround(position);
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        // On failure the grid and its selection stay as they were.
        return;
    }
    if (m_model->columnCount() != columns) {
        // Amounts first: the columns are sized to what they show.
        MoneyColumnDelegate::apply(*m_grid, m_model->record(), AmountColumns);
        showColumns(*m_grid, *m_model, Columns);
    }
    moveToRow(row);
}

void VoidWindow::openSearch()
{
    // One search window at a time; a second request is ignored while it is open.
    if (m_search)
        return;
    m_search = new VoidSearch(this);
    openTiedWindow(this, m_searchEntry, m_search);
}

void VoidWindow::voidCurrent()
{
    // The checks that need no database come first, so the confirmation is asked only when a void
    // could go ahead.
    if (m_model->rowCount() == 0) {
        Messages::error(this, u"No hay Facturas para ANULAR"_s);
        return;
    }
    const int reason = m_reason->currentData().toInt();
    if (!invoicing::VoidReason::isValid(reason)) {
        Messages::error(this, u"Tiene que especificar el Motivo de la Anulacion"_s);
        return;
    }
    if (!Messages::confirm(this, u"Esta seguro que quiere Anular esta Factura?"_s))
        return;
    // Read after the confirmation dialog, from whichever row is current then.
    const qint64 invoiceId = currentInvoice();
    try {
        switch (InvoiceVoid::apply(m_main->database(), invoiceId, m_main->IDU_Act, reason)) {
        case InvoiceVoid::Outcome::Voided:
            // Printed only after the void is committed; a print failure is shown but does not undo
            // it.
            printVoided(invoiceId);
            break;
        case InvoiceVoid::Outcome::AlreadyVoided:
            Messages::error(this, u"Esta Factura ya fue anulada."_s);
            break;
        case InvoiceVoid::Outcome::Counted:
            Messages::error(this, u"No se puede Anular esta Factura: ya se hizo el Cuadre de "
                                  "Efectivo de su turno."_s);
            break;
        case InvoiceVoid::Outcome::Missing:
            Messages::error(this, u"Esta Factura ya no existe."_s);
            break;
        case InvoiceVoid::Outcome::NoReason:
            Messages::error(this, u"Tiene que especificar el Motivo de la Anulacion"_s);
            break;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    // Every outcome, and a database error too, reloads both lists, so a row voided at another
    // station also disappears.
    refresh();
    refreshInvoiceList();
}

void VoidWindow::printVoided(qint64 invoiceId)
{
    try {
        // Errors are reported here rather than thrown back into voidCurrent.
        printing::SalePrintouts({.db = m_main->database(),
                                 .wdir = m_main->Wdir,
                                 .parent = this,
                                 .userName = m_main->USN_Act})
            .printInvoice(invoiceId);
    } catch (const ReportError &e) {
        Messages::error(this, e.message());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

void VoidWindow::refreshInvoiceList()
{
    // The invoice list, when it is open and not busy with an invoice of its own.
    auto *list = m_main->findChild<MaintenanceList *>(u"TfrmMan_FAC"_s);
    // Matched by object name among the main window's children; a disabled list is left as it is.
    if (list && list->isEnabled())
        list->refresh();
}

} // namespace quendra
