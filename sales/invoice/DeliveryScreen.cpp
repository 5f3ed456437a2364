/*
 * Runs the delivery screen in its three modes on top of InvoiceScreen's form. start claims a
 * working id for order lines, then either sets up a fresh delivery order or loads a stored invoice
 * and copies its lines under that id, so every edit touches only the working copy. acceptChanges
 * claims a receipt number, runs the closing checks, saves through DeliverySaving, releases the
 * working id and prints; a new order then restarts on the same screen, the other modes close.
 * closeEvent either cancels an unsaved new order on the audit record or drops the working copy,
 * and m_mayClose tells it which path applies.
 */
#include "DeliveryScreen.h"

#include "AccountCancellation.h"
#include "FormControls.h"
#include "PaymentPanel.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Messages.h"
#include "frame/WorkingRows.h"
#include "frame/WorkingSession.h"
#include "frame/report/ReportError.h"
#include "invoicing/DeliverySaving.h"
#include "invoicing/ReceiptNumbers.h"
#include "keypad/OrderEntry.h"
#include "printing/SalePrintouts.h"
#include "station/OrderStation.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace quendra::invoicing;

namespace quendra {

namespace {

// InProcess gets its own object name; NewOrder and EditInvoice share the other.
QString formName(DeliveryScreen::Mode mode)
{
    return mode == DeliveryScreen::Mode::InProcess ? u"TfrmMan_FAC23"_s : u"TfrmMan_FAC22"_s;
}

// The InProcess caption is returned after the switch, so it also covers any value outside the
// three enumerators.
QString captionOf(DeliveryScreen::Mode mode)
{
    switch (mode) {
    case DeliveryScreen::Mode::NewOrder:
        return u"Generar - Factura (Delivery)"_s;
    case DeliveryScreen::Mode::EditInvoice:
        return u"Facturas - Edicion"_s;
    case DeliveryScreen::Mode::InProcess:
        break;
    }
    return u"Facturas - Delivery (En Proceso)"_s;
}

// Same pattern as captionOf: anything but NewOrder and EditInvoice saves as an order in process.
DeliverySaving::Mode savingMode(DeliveryScreen::Mode mode)
{
    switch (mode) {
    case DeliveryScreen::Mode::NewOrder:
        return DeliverySaving::Mode::NewOrder;
    case DeliveryScreen::Mode::EditInvoice:
        return DeliverySaving::Mode::EditedInvoice;
    case DeliveryScreen::Mode::InProcess:
        break;
    }
    return DeliverySaving::Mode::OrderInProcess;
}

// Enter or B released in the phone box runs the phone search.
class PhoneKeys : public QObject
{
public:
    // Parented to the screen, so it is deleted with it.
    PhoneKeys(DeliveryScreen *screen) : QObject(screen), m_screen(screen) {}

protected:
    // The search runs on key release and the event is passed on unchanged, so the phone box still
    // receives its keys.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_B)
                m_screen->findCustomerByPhone();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DeliveryScreen *m_screen;
};

} // namespace

// The search button is made before buildForm because it fills the form's first cell with an empty
// caption; buildForm disables the phone box, so it is enabled again afterwards.
DeliveryScreen::DeliveryScreen(OrderStation *main, Mode mode, QWidget *returnTo)
    : InvoiceScreen(main, formName(mode), captionOf(mode)), m_mode(mode), m_returnTo(returnTo)
{
    m_findCustomer = touchButton(u"cmdBuscarCLT"_s, u"Buscar Cliente"_s, nullptr);
    buildForm(QString(), m_findCustomer);
    m_phone->setEnabled(true);
    m_phone->installEventFilter(new PhoneKeys(this));
    connect(m_findCustomer, &QPushButton::clicked, this, &DeliveryScreen::findCustomerByPhone);
    QPushButton *lastOrder = touchButton(u"cmdUltimoPedido"_s, u"Ultimo Pedido"_s, this);
    lastOrder->setToolTip(u"Ultimo Pedido"_s);
    connect(lastOrder, &QPushButton::clicked, this,
            [this] { m_entry->showLastOrder(entryContext()); });
    QPushButton *accept = touchButton(u"cmdAceptar"_s, u"&Aceptar"_s, this);
    QPushButton *cancel = touchButton(u"cmdCancelar"_s, u"&Cancelar"_s, this);
    actionRow()->addWidget(lastOrder);
    actionRow()->addStretch();
    actionRow()->addWidget(accept);
    actionRow()->addWidget(cancel);
    connect(accept, &QPushButton::clicked, this, &DeliveryScreen::acceptChanges);
    // Cancel only asks to close; closeEvent decides between cancelling and dropping the working
    // copy.
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    m_payment->showComplaints();
    // Re-enabled in the destructor; m_returnTo is a QPointer, so a list deleted first reads as
    // null there and is skipped.
    if (m_returnTo)
        m_returnTo->setEnabled(false);
}

DeliveryScreen::~DeliveryScreen()
{
    if (m_returnTo)
        m_returnTo->setEnabled(true);
}

// The working id is claimed before loading, with session id 0 when no session exists; loadChoices
// fills the combos before any party is applied to them.
bool DeliveryScreen::start(qint64 invoiceId)
{
    const QSqlDatabase db = m_main->database();
    try {
        const auto session = m_main->context().session;
        m_workingId =
            WorkingRows::claimNew(db, session ? session->id() : 0, WorkingRows::OrderLines);
        loadChoices();
        if (m_mode == Mode::NewOrder)
            return setUpNewOrder();
        const auto stored = InvoiceHeader::load(db, invoiceId);
        if (!stored) {
            Messages::error(this, u"La factura ya no existe."_s);
            return false;
        }
        // The previous receipt number and total go to DeliverySaving as previousNumber and
        // previousTotal.
        m_order = *stored;
        m_previousNumber = m_order.receiptNumberId;
        m_previousTotal = m_order.totals.total;
        // The stored lines become this screen's working copy: saving replaces
        // them, closing without saving leaves them as they were.
        OrderLines::copyStored(db, invoiceId, m_workingId);
        // Seeds the memory that InvoicedParty::applyCustomer receives with the stored customer and
        // company.
        m_memory = {.lastCustomer = m_order.party.customer, .lastCompany = m_order.party.company};
        m_date->setText(fecha_corta(m_order.date));
        // A table invoice opened again keeps its customer by phone out of reach.
        const bool local = m_order.kind == 1;
        m_phone->setEnabled(!local);
        m_findCustomer->setEnabled(!local);
        // The customer (and its sub-customer) or the company applied again.
        applyReceiptType(m_order.party.receiptType);
        m_phone->setText(
            scalar(db, u"SELECT TL1_CLT FROM DAT_CLT WHERE ID_CLT = ?"_s, {m_order.party.customer})
                .toString());
        showComplaints();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    return true;
}

// A fresh header is built from the workstation's shift date, shift and cash register, the current
// user and the current time. m_mayClose false makes a later close cancel the order on the record.
bool DeliveryScreen::setUpNewOrder()
{
    const QSqlDatabase db = m_main->database();
    const ShiftContext shift = m_main->workstationShift();
    m_order = InvoiceHeader::newDeliveryOrder(db, shift.date, shift.shift, shift.cashRegister,
                                              m_main->IDU_Act, hora_texto(Clock::now().time()));
    m_previousNumber = 0;
    m_previousTotal = Money();
    m_mayClose = false;
    setWindowTitle(captionOf(Mode::NewOrder));
    m_date->setText(fecha_corta(m_order.date));
    m_memory = {.lastCustomer = m_order.party.customer, .lastCompany = m_order.party.company};
    m_address->clear();
    // What the screen shows is a hint; "&Aceptar" claims a number for good.
    if (const auto number = ReceiptNumbers::firstFree(db, m_order.party.receiptType))
        m_order.receiptNumberId = int(number->id);
    // Consumer receipt; this reapplies the customer and runs totals, which also shows the receipt
    // number.
    applyReceiptType(1);
    showComplaints();
    return true;
}

void DeliveryScreen::fillEntryContext(OrderEntryContext &context) const
{
    context.screen = m_mode == Mode::InProcess ? OrderScreen::InProcess : OrderScreen::Delivery;
}

// One line per complaint, "date  text", newest first; it replaces the payment panel's comment
// text, and a customer with no complaints leaves the box empty.
void DeliveryScreen::showComplaints()
{
    QStringList complaints;
    QSqlQuery rows = run(m_main->database(),
                         u"SELECT FCH_RDQ, DSC_RDQ FROM DAT_RDQ WHERE COD_CLT = ? "
                         "ORDER BY FCH_RDQ DESC"_s,
                         {m_order.party.customer});
    while (rows.next())
        complaints << fecha_corta(rows.value(0).toDate()) + u"  "_s + rows.value(1).toString();
    m_payment->comment()->setPlainText(complaints.join(u'\n'));
}

void DeliveryScreen::findCustomerByPhone()
{
    // A reopened table invoice disables the box; this also stops the PhoneKeys path, which calls
    // in without checking.
    if (!m_phone->isEnabled())
        return;
    try {
        const auto customer = InvoicedParty::customerByPhone(m_main->database(), m_phone->text());
        if (customer) {
            // The current customer is remembered before switching; a customer missing from the
            // combo (findData -1) falls back to index 0.
            m_memory.lastCustomer = m_order.party.customer;
            customerChosen(std::max(0, m_customer->findData(*customer)));
            showComplaints();
            return;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Mask characters alone: nothing was typed.
    if (!m_phone->text().contains(QRegularExpression(u"\\d"_s)))
        return;
    // The typed phone is handed to the new-customer form through addCustomer.
    if (Messages::confirm(this, u"El Cliente no existe desea Agregarlo?"_s))
        addCustomer();
}

// The steps run in a fixed order: the number is claimed first (assignReceiptNumber also reruns
// totals), showLines refreshes m_lineRows, which the empty-lines check reads, the cash-count check
// applies to new orders only, and refreshParty reapplies the party just before saving. Any DbError
// ends the method with one message.
void DeliveryScreen::acceptChanges()
{
    const QSqlDatabase db = m_main->database();
    try {
        if (!assignReceiptNumber())
            return;
        showLines();
        if (!closingChecksPass(m_mode == Mode::NewOrder))
            return;
        refreshParty();
        const auto saved = DeliverySaving::save(db, m_order,
                                                {.mode = savingMode(m_mode),
                                                 .workingId = m_workingId,
                                                 .previousNumber = m_previousNumber,
                                                 .previousTotal = m_previousTotal,
                                                 .userId = m_main->IDU_Act,
                                                 .now = Clock::now(),
                                                 .receipts = m_main->electronicReceipts()});
        switch (saved.outcome) {
        case DeliverySaving::Outcome::NotSigned:
            Messages::error(this, u"No se guardo la factura: "_s + saved.message);
            return;
        case DeliverySaving::Outcome::NoReceiptNumber:
            Messages::error(this, u"No hay Comprobantes Fiscales disponibles para realizar esta "
                                  "operacion"_s);
            return;
        case DeliverySaving::Outcome::CashCountMade:
            Messages::error(this, u"No se puede Facturar si se ha hecho un\r\nCuadre de "
                                  "Efectivo en el Turno Actual."_s);
            return;
        case DeliverySaving::Outcome::Changed:
            Messages::error(this, u"La factura fue modificada o despachada en otra estacion; no "
                                  "se guardaron los cambios."_s);
            // Setting m_mayClose first makes closeEvent drop the working copy instead of asking to
            // cancel.
            m_mayClose = true;
            close();
            return;
        case DeliverySaving::Outcome::Saved:
            break;
        }
        // Only a saved order releases its working id here; the other outcomes keep it for the open
        // screen or for closeEvent.
        WorkingRows::release(db, WorkingRows::OrderLines, m_workingId);
        printSaved(m_customer->currentText());
        if (m_mode != Mode::NewOrder) {
            m_mayClose = true;
            close();
            return;
        }
        // The next order starts at once on the same screen.
        start();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

// In process prints the order sheet, a stored state "FC" or "AN" prints the invoice, anything else
// is sent to the kitchen as a delivery order. A ReportError is reported with the invoice identity,
// and the saved data stays.
void DeliveryScreen::printSaved(const QString &customerName)
{
    printing::SalePrintouts printouts = m_main->printouts();
    try {
        if (m_mode == Mode::InProcess) {
            printouts.printOrderSheet(m_order.invoiceId);
        } else if (m_order.state == u"FC"_s || m_order.state == u"AN"_s) {
            printouts.printInvoice(m_order.invoiceId);
        } else {
            const auto sent = printouts.sendDeliveryOrder(m_order.invoiceId, customerName);
            if (!sent.ok())
                Messages::warning(this, u"La orden quedó guardada, pero no todas sus líneas "
                                        "llegaron a la cocina."_s);
        }
    } catch (const ReportError &e) {
        Messages::error(this, u"La factura "_s + m_order.identity +
                                  u" quedó guardada, pero no se pudo imprimir:\n"_s + e.message());
    }
}

// The caller supplies the transaction. Edits also delete the FAC_DTA2 rows under the working id,
// the units taken off during the edit, before the working id is released.
void DeliveryScreen::dropWorkingLines()
{
    const QSqlDatabase db = m_main->database();
    run(db, u"DELETE FROM FAC_DTA12 WHERE COD_FAC = ?"_s, {m_workingId});
    // Units taken off during an edit that is given up were never taken off.
    if (m_mode != Mode::NewOrder)
        run(db, u"DELETE FROM FAC_DTA2 WHERE COD_FAC = ?"_s, {m_workingId});
    WorkingRows::release(db, WorkingRows::OrderLines, m_workingId);
}

bool DeliveryScreen::cancelNewOrder()
{
    // Another user logged in at this station: the order of the one who left is
    // cancelled on the record under its own user, never handed over.
    const bool handedOver = MainWindowBase::closingForAnotherUser(this);
    // A hand-over skips the question; a refused question leaves the order untouched.
    if (!handedOver && !Messages::confirm(this, u"Esta seguro que quiere Cancelar esta Factura?"_s))
        return false;
    const QSqlDatabase db = m_main->database();
    Transaction transaction(db);
    // Recorded as a delivery order (kind 2) with table and account left at 0 and no line flags; it
    // must precede dropWorkingLines, since it copies the lines that call deletes.
    AccountCancellation::writeRecord(db, {.userId = handedOver ? m_order.creator : m_main->IDU_Act,
                                          .now = Clock::now(),
                                          .kind = 2,
                                          .deliveryPerson = m_order.deliveryPerson,
                                          .party = m_order.party,
                                          .total = m_order.totals.total,
                                          .workingId = m_workingId,
                                          .withLineFlags = false});
    dropWorkingLines();
    transaction.commit();
    return true;
}

// An unsaved new order goes through cancelNewOrder, and a refusal ignores the event so the screen
// stays open. Every other case drops the working copy. A DbError is shown but the close still goes
// ahead, and m_mayClose is set so a repeated close event does not cancel again.
void DeliveryScreen::closeEvent(QCloseEvent *event)
{
    try {
        if (m_mode == Mode::NewOrder && !m_mayClose) {
            if (!cancelNewOrder()) {
                event->ignore();
                return;
            }
        } else {
            // Unsaved changes to a stored invoice are dropped without a question.
            Transaction transaction(m_main->database());
            dropWorkingLines();
            transaction.commit();
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    m_mayClose = true;
    event->accept();
}

} // namespace quendra
