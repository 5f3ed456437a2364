/*
 * Runs the table account screen on top of the shared invoice layout: it loads one claimed account
 * header, lets its lines be edited, and ends it as a pending account, an invoice, a pre-bill or
 * kitchen-order lock, or a cancellation. start() must succeed after construction before the screen
 * is used; it returns false when the header row is missing or the database fails. m_account
 * carries a change stamp, and every save passes a new stamp from Random::changeStamp; a false
 * result from a save is treated as the account having changed at another station. m_mayClose
 * steers closeEvent: when set, the close is accepted; when unset, closing becomes a cancellation
 * the user must confirm.
 */
#include "LocalAccountScreen.h"

#include "AccountCancellation.h"
#include "FormControls.h"
#include "PaymentPanel.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Messages.h"
#include "frame/Random.h"
#include "frame/report/ReportError.h"
#include "invoicing/SaleGuards.h"
#include "invoicing/TableClosing.h"
#include "keypad/OrderEntry.h"
#include "session/CashCountGuard.h"
#include "station/OrderStation.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace quendra::invoicing;

namespace quendra {

namespace {

const QString NotAuthorized = u"No tiene autorizacion para realizar esta TAREA."_s;

const QString CashCountMadeText =
    u"No se puede Facturar si se ha hecho un\r\nCuadre de Efectivo en el Turno Actual."_s;

const QString PendingAfterCount =
    u"No se puede dejar Facturas pendientes si se ha hecho un\r\nCuadre de Efectivo en el "
    "Turno Actual, debe Cancelar\r\nesta Factura."_s;

} // namespace

LocalAccountScreen::LocalAccountScreen(OrderStation *main, const AccountKey &key,
                                       const AccountRow &claimed, const QString &caption,
                                       const AccountScreenRules &rules)
    : InvoiceScreen(main, u"TfrmMan_FAC2"_s, caption), m_rules(rules), m_key(key),
      m_claimed(claimed)
{
    m_name = new QLineEdit;
    m_name->setObjectName(u"txtnombre_cuenta"_s);
    m_name->setMaxLength(45);
    buildForm(u"Cuenta:"_s, m_name);
    QPushButton *unlock = touchButton(u"cmdDesbloquear"_s, u"&Desbloquear"_s, this);
    m_invoice = touchButton(u"cmdFacturar"_s, u"&Facturar"_s, this);
    m_bill = touchButton(u"cmdImprimir"_s, u"&Imprimir"_s, this);
    QPushButton *invoice = m_invoice;
    QPushButton *bill = m_bill;
    QPushButton *order = touchButton(u"cmdOrden"_s, u"&Orden"_s, this);
    QPushButton *accept = touchButton(u"cmdAceptar"_s, u"&Aceptar"_s, this);
    QPushButton *cancel = touchButton(u"cmdCancelar"_s, u"&Cancelar"_s, this);
    connect(unlock, &QPushButton::clicked, this, &LocalAccountScreen::unlockAccount);
    // When the keypad reports an unlock, both locks drop and the stamp it passes is adopted, so
    // the next save matches the stored row instead of failing as a change made elsewhere.
    connect(m_entry, &OrderEntry::unlocked, this, [this](int stamp) {
        m_account.billPrinted = false;
        m_account.orderSent = false;
        m_account.changeStamp = stamp;
        showParty();
    });
    connect(bill, &QPushButton::clicked, this, &LocalAccountScreen::printBill);
    connect(order, &QPushButton::clicked, this, &LocalAccountScreen::sendOrder);
    for (QPushButton *b : {unlock, invoice, bill, order})
        actionRow()->addWidget(b);
    // The pre-bill button is hidden unless the rules offer it; start() then enables it only for a
    // cashier whose parameters allow it.
    bill->setVisible(m_rules.preBill);
    m_name->setReadOnly(!m_rules.renaming);
    actionRow()->addStretch();
    actionRow()->addWidget(accept);
    actionRow()->addWidget(cancel);
    connect(invoice, &QPushButton::clicked, this, &LocalAccountScreen::closeAsInvoice);
    connect(accept, &QPushButton::clicked, this, &LocalAccountScreen::acceptChanges);
    connect(cancel, &QPushButton::clicked, this, &LocalAccountScreen::cancelAccount);
}

bool LocalAccountScreen::start()
{
    try {
        const std::optional<AccountHeader> header =
            AccountHeader::load(m_main->database(), m_claimed.rowId);
        if (!header)
            return false;
        m_account = *header;
        // The party memory starts from the account's own customer and company.
        m_memory = {.lastCustomer = m_account.party.customer,
                    .lastCompany = m_account.party.company};
        loadChoices();
        m_name->setText(m_account.name);
        m_date->setText(fecha_corta(m_account.date));
        m_payment->comment()->setPlainText(m_account.comment);
        applyReceiptType(m_account.party.receiptType);
        // A waiter takes orders; invoicing and the pre-bill are the cashier's,
        // and the pre-bill only where the parameters offer it.
        const bool cashier = m_rules.invoicing && mayInvoice();
        m_invoice->setEnabled(cashier);
        // m_billOffered is kept so printBill can refuse on its own, not only through the disabled
        // button.
        m_billOffered =
            cashier && scalar(m_main->database(), u"SELECT EPI_PMT FROM DAT_PMT"_s).toBool();
        m_bill->setEnabled(m_billOffered);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    return true;
}

// Returns true to stop the line action and false to let it go ahead. Add is blocked only by a
// pre-bill, Remove by either lock, and Modify by the rules. If the user agrees to unlock, the
// action is still refused and has to be repeated once the keypad reports the unlock.
bool LocalAccountScreen::refuseWhileLocked(LineAction action)
{
    QString question;
    switch (action) {
    case LineAction::Add:
        if (!m_account.billPrinted)
            return false;
        question = u"No puede MODIFICAR los Productos.\r\nDesea Desbloquerla, para AÑADIR mas "
                   "Productos?"_s;
        break;
    case LineAction::Modify:
        if (m_rules.ticketLocksEveryone) {
            if (!m_account.billPrinted && !m_account.orderSent)
                return false;
        } else if (m_main->USG_Act > 5) {
            Messages::error(this, u"No tiene autorizacion para realizar esta TAREA."_s);
            return true;
        } else if (!m_account.billPrinted && !(m_account.orderSent && m_main->USG_Act != 5)) {
            // A kitchen ticket leaves the lines to a group-5 user; a pre-bill to nobody.
            return false;
        }
        question = u"No puede MODIFICAR los Productos.\r\nDesea Desbloquerla, para MODIFICAR "
                   "mas Productos?"_s;
        break;
    case LineAction::Remove:
        if (!m_account.billPrinted && !m_account.orderSent)
            return false;
        question = u"No puede REMOVER Productos.\r\nDesea Desbloquerla, para REMOVER mas "
                   "Productos?"_s;
        break;
    }
    if (Messages::confirm(this, question))
        unlockAccount();
    return true;
}

// Passes the current stamp, total and lock flags so the keypad and line dialogs act on the same
// version of the account that this screen holds.
void LocalAccountScreen::fillEntryContext(OrderEntryContext &context) const
{
    context.screen = m_rules.entryScreen;
    context.accountRowId = m_account.rowId;
    context.accountStamp = m_account.changeStamp;
    context.accountTotal = m_account.totals.total;
    context.billPrinted = m_account.billPrinted;
    context.orderSent = m_account.orderSent;
}

void LocalAccountScreen::unlockAccount()
{
    m_entry->unlock(entryContext());
}

// Saves with status "PR". Any failure, including a database error, is reported as the account
// being open elsewhere. m_recordEdited is cleared either way, so closeEvent will not release the
// record afterwards.
bool LocalAccountScreen::savePending()
{
    m_account.name = m_name->text().trimmed();
    m_account.comment = m_payment->comment()->toPlainText();
    try {
        if (m_account.save(m_main->database(), u"PR"_s,
                           Random::changeStamp(m_account.changeStamp))) {
            m_recordEdited = false;
            return true;
        }
    } catch (const DbError &) {
        // Told below, the same way as a change made elsewhere.
    }
    Messages::error(this, u"Esta cuenta ya esta abierta, se procedera a cerrar"_s);
    m_recordEdited = false;
    return false;
}

// An account may not be left pending once a cash count exists for the station's shift. The save
// result is not checked: the screen closes whether or not it succeeded.
void LocalAccountScreen::acceptChanges()
{
    try {
        if (CashCountGuard::countExists(m_main->database(), m_main->workstationShift())) {
            Messages::error(this, PendingAfterCount);
            return;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    savePending();
    m_mayClose = true;
    close();
}

// Only USG_Act values from 1 through SaleGuards::LastInvoicingGroup may invoice.
bool LocalAccountScreen::mayInvoice() const
{
    return m_main->USG_Act >= 1 && m_main->USG_Act <= SaleGuards::LastInvoicingGroup;
}

// The receipt number is assigned first so a shortage stops before anything else. The name is then
// re-read from the stored row, which drops an unsaved rename. Each failed outcome returns with the
// screen still open, while AccountChanged breaks out and closes it as on success, without
// printing.
void LocalAccountScreen::closeAsInvoice()
{
    const QSqlDatabase db = m_main->database();
    if (!m_rules.invoicing || !mayInvoice()) {
        Messages::error(this, NotAuthorized);
        return;
    }
    try {
        if (!assignReceiptNumber())
            return;
        m_name->setText(
            scalar(db, u"SELECT NOM_ORG FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s, {m_account.rowId})
                .toString());
        showLines();
        if (!closingChecksPass(true))
            return;
        refreshParty();
        m_account.name = m_name->text().trimmed();
        m_account.comment = m_payment->comment()->toPlainText();
        const QDateTime now = Clock::now();
        const auto closed =
            TableClosing::close(db, m_account, m_main->IDU_Act, now, m_main->electronicReceipts());
        switch (closed.outcome) {
        case TableClosing::Outcome::NotSigned:
            Messages::error(this, u"No se facturo: "_s + closed.message);
            return;
        case TableClosing::Outcome::NoReceiptNumber:
            Messages::error(this, u"No hay Comprobantes Fiscales disponibles para realizar esta "
                                  "operacion"_s);
            return;
        case TableClosing::Outcome::AccountChanged:
            Messages::error(this, u"La cuenta fue cerrada o modificada en otra estacion; no se "
                                  "facturo."_s);
            break;
        case TableClosing::Outcome::CashCountMade:
            Messages::error(this, CashCountMadeText);
            return;
        case TableClosing::Outcome::NotAllowed:
            Messages::error(this, NotAuthorized);
            return;
        case TableClosing::Outcome::Closed: {
            // A bill printed long ago was the customer's copy; a pick-up
            // counter prints anyway.
            const auto settings = firstRow(
                db, u"SELECT P.TCF_PMT, M.PDP_MSS FROM DAT_PMT P, DAT_MSS M WHERE M.ID_MSS = ?"_s,
                {m_account.table});
            const bool counter = settings && settings->value(1).toBool();
            const int window = settings ? settings->value(0).toInt() : 0;
            // Worked example: with a window of 10 and a bill printed at 12:00, closing at 12:07
            // prints the invoice and closing at 12:15 does not, unless the table is a counter.
            if (counter || minutesForward(closed.billTime, now.time()) <= window)
                printStoredInvoice(closed.invoiceId, closed.identity);
            break;
        }
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_recordEdited = false;
    m_mayClose = true;
    close();
}

// Writes the lock, the time text and a new stamp in one save. If the row changed elsewhere, the
// screen closes without releasing the record and false tells the caller to stop. Database errors
// pass through to the caller's handlers.
bool LocalAccountScreen::saveLocked(AccountHeader::Lock lock)
{
    m_account.name = m_name->text().trimmed();
    m_account.comment = m_payment->comment()->toPlainText();
    if (m_account.saveLocked(m_main->database(), lock, hora_texto(Clock::now().time()),
                             Random::changeStamp(m_account.changeStamp)))
        return true;
    Messages::error(this, u"La cuenta fue modificada en otra estacion; se cerrara sin "
                          "cambios."_s);
    m_recordEdited = false;
    m_mayClose = true;
    close();
    return false;
}

// Checks run in this order: offered, lines present, not already printed. The lock is saved before
// printing, so a report failure still leaves the account locked. After a success or a caught
// error, showParty and totals redraw the lock state.
void LocalAccountScreen::printBill()
{
    if (!m_billOffered) {
        Messages::error(this, NotAuthorized);
        return;
    }
    try {
        showLines();
        if (m_lineRows.isEmpty()) {
            Messages::error(this, u"No puede Imprimir una Factura en Blanco."_s);
            return;
        }
        if (m_account.billPrinted) {
            Messages::error(this, u"No puede volver a Pre-Imprimir esta Factura."_s);
            return;
        }
        if (!saveLocked(AccountHeader::Lock::BillPrinted))
            return;
        const bool counter =
            scalar(m_main->database(), u"SELECT PDP_MSS FROM DAT_MSS WHERE ID_MSS = ?"_s,
                   {m_account.table})
                .toBool();
        m_main->printouts().printPreBill(m_account.rowId, m_name->text(), counter);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    } catch (const ReportError &e) {
        Messages::error(this, e.message());
    }
    showParty();
    totals();
}

void LocalAccountScreen::sendOrder()
{
    try {
        showLines();
        if (m_lineRows.isEmpty()) {
            Messages::error(this, u"No puede Imprimir una Orden en Blanco."_s);
            return;
        }
        if (!saveLocked(AccountHeader::Lock::OrderSent))
            return;
        // Needs the lock saved first, so a failure while sending still leaves the account marked
        // as ordered.
        const auto sent = m_main->printouts().sendAccountOrder(m_account.rowId, m_account.workingId,
                                                               m_account.table, m_name->text());
        if (!sent.ok())
            Messages::warning(this, sent.problemText());
        // Lines left unsent are not called sent.
        if (sent.ok() || !sent.sentLines.isEmpty())
            Messages::information(this, u"Ordenes Enviadas."_s);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    } catch (const ReportError &e) {
        Messages::error(this, e.message());
    }
    totals();
}

// Unlike acceptChanges, this skips the cash-count check.
void LocalAccountScreen::leaveAsPending()
{
    // Whatever the guard says, an account must not stay open at a station
    // nobody is logged in at.
    savePending();
    m_mayClose = true;
    close();
}

// Restores the stored name and clears the comment, so a cancellation recorded in closeEvent
// carries the stored name rather than an unsaved edit. close() then runs closeEvent, which asks
// the user to confirm because m_mayClose is unset.
void LocalAccountScreen::cancelAccount()
{
    m_payment->comment()->clear();
    try {
        m_name->setText(scalar(m_main->database(),
                               u"SELECT NOM_ORG FROM DAT_FAC2 WHERE ID_FAC2 = ?"_s,
                               {m_account.rowId})
                            .toString());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    close();
}

void LocalAccountScreen::closeEvent(QCloseEvent *event)
{
    const QSqlDatabase db = m_main->database();
    // One stamp serves both the release and the cancellation record below.
    const int stamp = Random::changeStamp(m_account.changeStamp);
    if (m_mayClose) {
        // A record still marked as edited is released, since no successful save cleared the flag.
        if (m_recordEdited) {
            try {
                AccountCancellation::release(db, m_account, stamp);
            } catch (const DbError &e) {
                Messages::error(this, e.userText());
            }
        }
        event->accept();
        return;
    }
    // A locked account cannot be cancelled: the close is refused and the user may unlock and try
    // again.
    if (m_account.billPrinted || m_account.orderSent) {
        if (Messages::confirm(this, u"No puede Cancelar esta Factura.\r\nDesea Desbloquerla, para "
                                    "Cancelarla?"_s))
            unlockAccount();
        event->ignore();
        return;
    }
    if (!Messages::confirm(this, u"Esta seguro que quiere Cancelar esta Factura?"_s)) {
        event->ignore();
        return;
    }
    m_account.name = m_name->text();
    try {
        // A false result means another station changed the account. The screen closes anyway,
        // because the flags below are set on every path past the confirmation.
        if (!AccountCancellation::record(db, m_account, m_main->IDU_Act, Clock::now(), stamp))
            Messages::error(this, u"La cuenta fue modificada en otra estacion; no se cancelo."_s);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    m_mayClose = true;
    m_recordEdited = false;
    event->accept();
}

} // namespace quendra
