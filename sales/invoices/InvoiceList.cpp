/*
 * Lists stored invoices with money-formatted columns and adds printing, editing and changing the
 * delivery person of the current row. Each action first takes the current key through
 * currentInvoice, which shows a refusal when there is none. The keypad and the invoice search each
 * open at most once at a time. While the keypad is open the list is disabled; re-enabling it
 * refreshes the rows. Database failures arrive as DbError and are shown to the user.
 */
#include "InvoiceList.h"

#include "InvoiceHeaderSql.h"
#include "InvoiceSearch.h"
#include "InvoiceStore.h"
#include "MoneyColumns.h"
#include "SalesMainWindow.h"
#include "StoredInvoicePrint.h"
#include "dispatch/DeliveryPersonKeypad.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The select supplies the looked-up columns such as SUB_CLT and CLT_PCT beside the invoice's own,
// and ID_FAC serves as the row key.
MaintenanceList::Options listOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_FAC"_s;
    o.caption = u"Mantenimiento - Facturas"_s;
    o.gridName = u"grdFacturas"_s;
    o.selectSql = invoiceHeaderSelect();
    o.keyColumn = u"ID_FAC"_s;
    o.columns = {{u"IDN_FAC"_s, u"No. Factura"_s},
                 {u"FCH_FAC"_s, u"Fecha"_s},
                 {u"HRA_FAC"_s, u"Hora"_s},
                 {u"NOM_CLT"_s, u"Cliente"_s},
                 {u"SUB_CLT"_s, u"Sub-Cliente"_s},
                 {u"DCL_CLT"_s, u"RNC o Cedula"_s},
                 {u"DIR_FAC"_s, u"Direccion"_s},
                 {u"CLT_PCT"_s, u"Prioridad"_s},
                 {u"STOT_FAC"_s, u"Sub-Total"_s},
                 {u"DES_FAC"_s, u"Desc. %"_s},
                 {u"IMP_FAC"_s, u"ITBIS %"_s},
                 {u"IMP2_FAC"_s, u"ITBIS"_s},
                 {u"PMT1_FAC"_s, u"Parametro1"_s},
                 {u"PMT12_FAC"_s, u"Monto Param.1"_s},
                 {u"PMT2_FAC"_s, u"Parametro2"_s},
                 {u"PMT22_FAC"_s, u"Monto Param.2"_s},
                 {u"TOT_FAC"_s, u"Total"_s},
                 {u"PEF_FAC"_s, u"Pago en Efectivo"_s},
                 {u"PTR_FAC"_s, u"Pago con Tarjeta"_s},
                 {u"TDV_FAC"_s, u"Devuelta"_s},
                 {u"EST_FAC"_s, u"Estado"_s}};
    return o;
}

// Rates and percentages show two decimals as amounts do.
const QStringList MoneyColumnNames = {u"STOT_FAC"_s, u"DES_FAC"_s,   u"IMP_FAC"_s,  u"IMP2_FAC"_s,
                                      u"PMT1_FAC"_s, u"PMT12_FAC"_s, u"PMT2_FAC"_s, u"PMT22_FAC"_s,
                                      u"TOT_FAC"_s,  u"PEF_FAC"_s,   u"PTR_FAC"_s,  u"TDV_FAC"_s};

} // namespace

InvoiceList::InvoiceList(SalesMainWindow &main, QWidget *parent)
    : MaintenanceList(main.database(), listOptions(), parent), m_main(main)
{
    m_print = addActionButton(u"cmdImprimir"_s, u"&Imprimir"_s, 291);
    m_changeDelivery = addActionButton(u"cmdCambiarDelivery"_s, u"&Cambiar Delivery"_s, 210);
    m_edit = addActionButton(u"cmdEditar"_s, u"&Editar"_s, 89);
    connect(m_print, &QPushButton::clicked, this, &InvoiceList::reprintCurrent);
    connect(m_changeDelivery, &QPushButton::clicked, this, &InvoiceList::changeDeliveryOfCurrent);
    connect(m_edit, &QPushButton::clicked, this, &InvoiceList::editCurrent);
    // Invoices are found by number or customer, not by their key.
    disconnect(searchEntry(), &QAction::triggered, this, &MaintenanceList::openSearch);
    connect(searchEntry(), &QAction::triggered, this, &InvoiceList::openInvoiceSearch);
    showAsMoney(*grid(), model()->record(), MoneyColumnNames);
    resize(900, 480);
}

InvoiceList::~InvoiceList()
{
    // Signals from the keypad or search are cut before they are closed. Otherwise the keypad's
    // destroyed handler could call setEnabled on a list that is being destroyed.
    for (QWidget *window : {static_cast<QWidget *>(m_keypad), static_cast<QWidget *>(m_search)}) {
        if (window) {
            disconnect(window, nullptr, this, nullptr);
            closeWindow(window);
        }
    }
}

void InvoiceList::changeEvent(QEvent *event)
{
    MaintenanceList::changeEvent(event);
    // Back from the keypad or the invoice screen: the row shows what they stored.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        refresh();
}

qint64 InvoiceList::currentInvoice(const QString &refusal)
{
    // An empty grid and a key that does not convert to a number both give 0, which every caller
    // treats as no invoice.
    const qint64 id = rowCount() == 0 ? 0 : currentKey().toLongLong();
    if (id == 0)
        Messages::error(this, refusal);
    return id;
}

void InvoiceList::editCurrent()
{
    if (const qint64 id = currentInvoice(u"No hay Facturas para EDITAR"_s))
        m_main.openInvoiceForEdit(id, this);
}

void InvoiceList::reprintCurrent()
{
    const qint64 id = currentInvoice(u"No hay Facturas para IMPRIMIR"_s);
    if (id == 0)
        return;
    std::optional<StoredInvoice> invoice;
    try {
        // The invoice is read again to get its current state for printing.
        invoice = InvoiceStore::read(database(), id);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Nothing was read for that key, so the list is reloaded instead of printing.
    if (!invoice) {
        refresh();
        return;
    }
    printStoredInvoice(m_main, this, id, invoice->state);
}

void InvoiceList::changeDeliveryOfCurrent()
{
    // Only one keypad can be open; a click while it is open does nothing.
    if (m_keypad)
        return;
    const qint64 id = currentInvoice(u"No hay Facturas para CAMBIAR EL DELIVERY"_s);
    if (id == 0)
        return;
    std::optional<StoredInvoice> invoice;
    // The keypad is created before the read so that its load falls in the same try. Until it is
    // opened, this function owns it and deletes it on each early exit.
    auto *keypad = new DeliveryPersonKeypad(database(), u"TfrmTeP_FAC"_s, false);
    try {
        invoice = InvoiceStore::read(database(), id);
        if (invoice && invoice->kind == InvoiceStore::DeliveryKind)
            keypad->load();
    } catch (const DbError &e) {
        delete keypad;
        Messages::error(this, e.userText());
        return;
    }
    // A missing invoice only refreshes the list; an invoice of another kind gets the refusal.
    if (!invoice || invoice->kind != InvoiceStore::DeliveryKind) {
        delete keypad;
        if (invoice)
            Messages::error(
                this, u"La Factura debe ser de Tipo Delivery para poder CAMBIAR EL DELIVERY"_s);
        else
            refresh();
        return;
    }
    // The handler keeps a copy of the invoice as read now, so the store can report a change made
    // elsewhere since then. That case only warns; false is returned only on a database error.
    keypad->setAcceptHandler([this, seen = *invoice](int deliveryPerson) {
        try {
            if (InvoiceStore::changeDeliveryPerson(database(), seen, deliveryPerson,
                                                   m_main.IDU_Act) ==
                InvoiceStore::Change::ChangedElsewhere)
                Messages::warning(m_keypad, u"La Factura fue modificada en otra estacion; no se "
                                            u"cambio el Delivery."_s);
        } catch (const DbError &e) {
            Messages::error(m_keypad, e.userText());
            return false;
        }
        return true;
    });
    m_keypad = keypad;
    // The list stays disabled until the keypad is destroyed, and changeEvent then refreshes it.
    setEnabled(false);
    connect(keypad, &QObject::destroyed, this, [this] { setEnabled(true); });
    openTiedWindow(this, nullptr, keypad);
}

void InvoiceList::openInvoiceSearch()
{
    if (m_search)
        return;
    m_search = new InvoiceSearch(this);
    try {
        // A failure to load customers is reported, but the search window still opens.
        m_search->loadCustomers();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    openTiedWindow(this, searchEntry(), m_search);
}

void InvoiceList::showInvoice(qint64 invoiceId)
{
    // While the list is disabled, as during the delivery change, moving to the found invoice is
    // refused.
    if (!isEnabled()) {
        Messages::information(this, u"En este momento no se puede realizar la Busqueda"_s);
        return;
    }
    moveToKey(invoiceId);
}

} // namespace quendra
