/*
 * Lists orders in process in a paged grid. Depending on the mode, it either dispatches the current
 * order through a delivery-person keypad or opens it in the order screen for updating. Dispatching
 * reads the order first, disables this window while the keypad is open, and passes the read state
 * and stamp to DispatchStore, so a change made at another station is reported rather than
 * overwritten. refresh reloads around the current row and also runs each time the window is
 * enabled again. The grid and the bottom buttons are placed by hand on every resize.
 */
#include "OrdersInProcessWindow.h"

#include "DeliveryPersonKeypad.h"
#include "DispatchStore.h"
#include "SalesMainWindow.h"
#include "frame/Clock.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/widgets/ButtonRow.h"
#include "frame/widgets/MaintenanceList.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/PagedGrid.h"
#include "frame/widgets/PagedQueryModel.h"
#include "frame/widgets/WindowOpener.h"
#include "invoices/GridRows.h"
#include "invoices/MoneyColumns.h"
#include "invoices/StoredInvoicePrint.h"

#include <QEvent>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr int ButtonHeight = 40;

// Field names paired with grid headings; they are applied once the first load gives the model its
// columns.
const QList<GridColumn> Columns = {{u"IDN_FAC"_s, u"Despacho"_s},
                                   {u"FCH_FAC"_s, u"Fecha"_s},
                                   {u"HRA_FAC"_s, u"Hora"_s},
                                   {u"NOM_CLT"_s, u"Cliente"_s},
                                   {u"SUB_CLT"_s, u"Sub-Cliente"_s},
                                   {u"CLT_PCT"_s, u"Prioridad"_s},
                                   {u"TOT_FAC"_s, u"Total"_s},
                                   {u"PEF_FAC"_s, u"Pago en Efectivo"_s},
                                   {u"PTR_FAC"_s, u"Pago con Tarjeta"_s},
                                   {u"NTR_FAC"_s, u"No. Tarjeta"_s},
                                   {u"FTR_FAC"_s, u"Vencimiento"_s},
                                   {u"TDV_FAC"_s, u"Devuelta"_s}};
// These four columns are formatted as money.
const QStringList MoneyColumnNames = {u"TOT_FAC"_s, u"PEF_FAC"_s, u"PTR_FAC"_s, u"TDV_FAC"_s};

const QString NotInProcess =
    u"Esta Factura ya no esta en proceso: fue despachada o anulada en otra estacion."_s;
const QString ChangedElsewhere =
    u"Esta Factura fue modificada en otra estacion; revisela y vuelva a despacharla."_s;

// Buttons get a fixed height of 40 and are positioned by placeControls rather than by a layout.
QPushButton *bottomButton(QWidget *owner, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, owner);
    button->setObjectName(name);
    button->setMinimumSize(75, ButtonHeight);
    button->resize(75, ButtonHeight);
    return button;
}

} // namespace

OrdersInProcessWindow::OrdersInProcessWindow(SalesMainWindow &main, Mode mode, QWidget *parent)
    : QWidget(parent), m_main(main), m_mode(mode)
{
    const bool dispatching = mode == Mode::Dispatch;
    setObjectName(dispatching ? u"TfrmMan_DSP"_s : u"TfrmMan_DSP2"_s);
    setWindowTitle(u"Generar - Despachos"_s);
    m_model = new PagedQueryModel(this);
    m_model->setStatement(main.database(), DispatchStore::ordersInProcess());
    // Fetch errors the model reports on this signal are shown as messages.
    connect(m_model, &PagedQueryModel::fetchFailed, this,
            [this](const QString &text) { Messages::error(this, text); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(u"grdDespachos"_s);
    setUpGrid(*m_grid);
    new PagedGrid(m_grid, m_model);
    m_action = dispatching ? bottomButton(this, u"cmdDespachar"_s, u"&Despachar"_s)
                           : bottomButton(this, u"cmdActualizar"_s, u"&Actualizar"_s);
    m_refresh = bottomButton(this, u"cmdRefrescar"_s, u"&Refrescar"_s);
    // A finger closes the window here rather than at the title bar's small box.
    m_close = bottomButton(this, u"cmdCerrar"_s, u"Ce&rrar"_s);
    m_close->setMinimumWidth(100);
    connect(m_close, &QPushButton::clicked, this, [this] { closeWindow(this); });
    // A single action button is connected to the slot for the mode, Despachar or Actualizar.
    connect(m_action, &QPushButton::clicked, this,
            dispatching ? &OrdersInProcessWindow::dispatchCurrent
                        : &OrdersInProcessWindow::updateCurrent);
    connect(m_refresh, &QPushButton::clicked, this, &OrdersInProcessWindow::refresh);
    resize(800, 420);
    refresh();
}

OrdersInProcessWindow::~OrdersInProcessWindow()
{
    // The keypad acts on this window's order; it does not outlive it.
    if (m_keypad) {
        // Disconnecting first keeps the keypad's destroyed signal from re-enabling this window
        // while it is being torn down.
        disconnect(m_keypad, nullptr, this, nullptr);
        closeWindow(m_keypad);
    }
}

void OrdersInProcessWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void OrdersInProcessWindow::placeControls()
{
    // The grid leaves a bottom margin for the buttons, and its height is clamped at 0 for a very
    // short window.
    m_grid->setGeometry(0, 0, width(), std::max(0, height() - MaintenanceList::GridBottomMargin));
    // The action button (170 wide) and Refrescar (89 wide) are anchored to the right edge; Cerrar
    // sits at the left.
    placeRightAnchored({{m_action, 170}, {m_refresh, 89}}, width(),
                       height() - MaintenanceList::ButtonBottomOffset);
    m_close->move(8, height() - MaintenanceList::ButtonBottomOffset);
}

void OrdersInProcessWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Back from the keypad or the order screen: what they did shows at once.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        refresh();
}

qint64 OrdersInProcessWindow::currentId() const
{
    const QModelIndex index = m_grid->currentIndex();
    if (!index.isValid())
        return 0;
    // The id is read from the model's record for the grid row, not from the visible columns; 0
    // means there is no current row.
    return m_model->record(index.row()).value(u"ID_FAC"_s).toLongLong();
}

bool OrdersInProcessWindow::moveToId(qint64 invoiceId)
{
    // findRow searches the rows the model holds; -1 means the order is not among them.
    const int row = m_model->findRow(u"ID_FAC"_s, invoiceId);
    if (row >= 0)
        selectGridRow(*m_grid, *m_model, row);
    return row >= 0;
}

void OrdersInProcessWindow::refresh()
{
    const QModelIndex current = m_grid->currentIndex();
    // The current row's position is captured before reloading; an empty position, meaning no
    // current row, reloads from the first page.
    const QVariantList here = m_model->positionAt(current.isValid() ? current.row() : -1);
    int row = 0;
    try {
        if (here.isEmpty())
            m_model->loadFirst();
        else
            row = std::max(0, m_model->loadAround(here));
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Column formatting runs once, after the first load that yields columns, because it needs the
    // record's field names.
    if (!m_columnsShown && m_model->columnCount() > 0) {
        showAsMoney(*m_grid, m_model->record(), MoneyColumnNames);
        showColumns(*m_grid, *m_model, Columns);
        m_columnsShown = true;
    }
    selectGridRow(*m_grid, *m_model, row);
}

void OrdersInProcessWindow::dispatchCurrent()
{
    // While a keypad is open, another dispatch does nothing.
    if (m_keypad)
        return;
    const qint64 id = currentId();
    if (id == 0) {
        Messages::error(this, u"No hay Facturas para DESPACHAR"_s);
        return;
    }
    std::optional<OrderInProcess> seen;
    // The keypad is created before the read so load can share the same try block; it has no parent
    // and is deleted on each early exit.
    auto *keypad = new DeliveryPersonKeypad(m_main.database(), u"TfrmTeP_DSP1"_s, true);
    try {
        seen = DispatchStore::read(m_main.database(), id);
        // Delivery persons are loaded only for an order still in process.
        if (seen && seen->state == u"PR"_s)
            keypad->load();
    } catch (const DbError &e) {
        delete keypad;
        Messages::error(this, e.userText());
        return;
    }
    if (!seen || seen->state != u"PR"_s) {
        delete keypad;
        Messages::information(this, NotInProcess);
        // Refreshing lets the grid drop an order that was dispatched or cancelled elsewhere.
        refresh();
        return;
    }
    keypad->setAcceptHandler(
        [this, order = *seen](int deliveryPerson) { return dispatchTo(order, deliveryPerson); });
    m_keypad = keypad;
    // The window stays disabled until the keypad is destroyed; enabling it again triggers the
    // refresh in changeEvent.
    setEnabled(false);
    connect(keypad, &QObject::destroyed, this, [this] { setEnabled(true); });
    openTiedWindow(this, nullptr, keypad);
}

bool OrdersInProcessWindow::dispatchTo(const OrderInProcess &seen, int deliveryPerson)
{
    DispatchStore::Result result;
    try {
        result = DispatchStore::dispatch(m_main.database(), seen, deliveryPerson, m_main.IDU_Act,
                                         Clock::now());
    } catch (const DbError &e) {
        Messages::error(m_keypad, e.userText());
        // Returning false keeps the keypad open so the dispatch can be retried.
        return false;
    }
    switch (result.outcome) {
    case DispatchStore::Outcome::Dispatched:
        // Printing is offered only after a successful dispatch, reading the stored invoice as
        // "FC".
        if (Messages::confirm(m_keypad, u"Desea imprimir esta Factura?"_s))
            printStoredInvoice(m_main, m_keypad, seen.id, u"FC"_s);
        break;
    case DispatchStore::Outcome::NotInProcess:
        Messages::information(m_keypad, NotInProcess);
        break;
    case DispatchStore::Outcome::ChangedElsewhere:
        Messages::warning(m_keypad, ChangedElsewhere);
        break;
    }
    // Any outcome from DispatchStore closes the keypad, since the order it holds can no longer be
    // dispatched from it.
    return true;
}

void OrdersInProcessWindow::updateCurrent()
{
    const qint64 id = currentId();
    if (id == 0) {
        Messages::error(this, u"No hay Facturas para ACTUALIZAR"_s);
        return;
    }
    m_main.openOrderInProcess(id, this);
}

} // namespace quendra
