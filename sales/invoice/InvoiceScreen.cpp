/*
 * Builds and drives the form shared by the order screens: the party box, the line grid, the
 * payment panel and an action row left to the subclass. The subclass supplies the header through
 * order(), the owner of its working lines through lineOwner(), and hooks such as partyOrigin,
 * fillEntryContext and refuseWhileLocked; the lines live in the database and OrderEntry edits
 * them. Nearly every change, whether party, payment, currency, discount or a line edit, ends in
 * totals(), which rereads DAT_PMT and the line subtotal, recomputes the totals, redraws the
 * receipt number and the grid, then fills the payment panel. buildForm must run before anything
 * touches the widgets it creates.
 */
#include "InvoiceScreen.h"

#include "FormControls.h"
#include "PaymentPanel.h"
#include "ReceiptTypeDialog.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Messages.h"
#include "frame/Random.h"
#include "frame/UserLog.h"
#include "frame/report/ReportError.h"
#include "invoicing/AmountInput.h"
#include "invoicing/ReceiptNumbers.h"
#include "keypad/OrderEntry.h"
#include "party/CompanyLookup.h"
#include "printing/SalePrintouts.h"
#include "session/CashCountGuard.h"
#include "station/OrderStation.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace quendra::invoicing;

namespace quendra {

InvoiceScreen::InvoiceScreen(OrderStation *main, const QString &formName, const QString &caption)
    : m_main(main)
{
    setObjectName(formName);
    setWindowTitle(caption);
    // Closing deletes the screen, so a subclass's closeEvent is the last point where its working
    // lines can be handled.
    setAttribute(Qt::WA_DeleteOnClose);
    m_entry = new OrderEntry(this);
    // Every line change or closing of the entry windows recomputes the totals from the database.
    connect(m_entry, &OrderEntry::linesChanged, this, &InvoiceScreen::totals);
    connect(m_entry, &OrderEntry::closed, this, &InvoiceScreen::totals);
    connect(m_entry, &OrderEntry::discountChosen, this, [this](Rate discount) {
        order().discountPercent = discount;
        totals();
    });
    // The customer is applied again first so the sub-customer combo is reloaded and holds the new
    // entry; a missing entry (findData -1) falls back to index 0.
    connect(m_entry, &OrderEntry::subCustomerAdded, this, [this](int subCustomer) {
        customerChosen(std::max(0, m_customer->findData(order().party.customer)));
        subCustomerChosen(std::max(0, m_subCustomer->findData(subCustomer)));
    });
}

// Looks a line edit up by object name; null when no child of that name exists.
QLineEdit *InvoiceScreen::field(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

// first is the subclass's widget for the first cell, reparented into the party box.
void InvoiceScreen::buildForm(const QString &firstCaption, QWidget *first)
{
    // The screen's boxes have no titles: no room is kept for one, as every row
    // counts on a 768-pixel screen.
    setStyleSheet(u"QGroupBox { margin-top: 0px; padding-top: 0px; }"_s);
    auto *party = new QGroupBox(this);
    auto *form = new QGridLayout(party);
    first->setParent(party);
    m_date = readOnlyField(u"txtFecha"_s, party);
    m_customer = new QComboBox(party);
    m_customer->setObjectName(u"cbxCliente"_s);
    m_document = readOnlyField(u"mskDocumento"_s, party);
    m_phone = new QLineEdit(party);
    m_phone->setObjectName(u"mskTelefono"_s);
    // Ten required digits with '_' as the blank shown; the box starts disabled and a subclass
    // enables it.
    m_phone->setInputMask(u"(999)999-9999;_"_s);
    m_phone->setMinimumHeight(36);
    m_phone->setEnabled(false);
    m_address = new QLineEdit(party);
    m_address->setObjectName(u"txtDireccion"_s);
    m_address->setMaxLength(200);
    m_subCustomer = new QComboBox(party);
    m_subCustomer->setObjectName(u"cbxSubCliente"_s);
    m_company = new QComboBox(party);
    m_company->setObjectName(u"cbxCompania"_s);
    m_companyLabel = new QLabel(u"Compañia:"_s, party);
    m_documentType = new QComboBox(party);
    m_documentType->setObjectName(u"cbxTipodeDoc"_s);
    m_documentTypeLabel = new QLabel(u"Tipo de Doc.:"_s, party);
    m_receiptNumber = readOnlyField(u"txtNumeroCF"_s, party);
    QPushButton *receipt = touchButton(u"cmdTipodeVenta"_s, u"Comprobantes"_s, this);
    // Three label-and-field pairs a row, so the whole screen fits 1366 x 768.
    const QList<QPair<QString, QWidget *>> cells = {{firstCaption, first},
                                                    {u"Fecha:"_s, m_date},
                                                    {u"Numero de C.F.:"_s, m_receiptNumber},
                                                    {u"Cliente:"_s, m_customer},
                                                    {u"Sub-Cliente:"_s, m_subCustomer},
                                                    {QString(), receipt},
                                                    {u"RNC o Cedula:"_s, m_document},
                                                    {u"Telefono:"_s, m_phone},
                                                    {u"Direccion:"_s, m_address}};
    // Cell i goes to row i / 3, its label to column (i % 3) * 2 and its widget one column right:
    // the phone, i = 7, lands in row 2 with its label in column 2 and its field in column 3. An
    // empty caption gets no label, as for the receipt button at i = 5.
    for (int i = 0; i < cells.size(); ++i) {
        if (!cells[i].first.isEmpty())
            form->addWidget(new QLabel(cells[i].first, party), i / 3, (i % 3) * 2);
        form->addWidget(cells[i].second, i / 3, (i % 3) * 2 + 1);
    }
    m_findCompany = touchButton(u"cmdBuscarCCMP"_s, u"Buscar Cliente"_s, this);
    m_addCustomer = touchButton(u"cmdAnadirCLT"_s, u"Añadir Clientes"_s, this);
    m_addSubCustomer = touchButton(u"cmdAnadirSubCLT"_s, u"Añadir Sub-Clientes"_s, this);
    // Row 3 stacks alternatives: company label and box in columns 0 and 1, document type in 2 and
    // 3, add-sub-customer and add-company sharing column 4, find-company and add-customer sharing
    // column 5. showParty makes only one set visible.
    form->addWidget(m_addSubCustomer, 3, 4);
    // Consumer receipts show the customer's buttons in this row, company
    // receipts the company's box, its document type and its buttons.
    form->addWidget(m_documentTypeLabel, 3, 2);
    form->addWidget(m_documentType, 3, 3);
    connect(m_documentType, &QComboBox::activated, this,
            [this](int index) { documentTypeChosen(m_documentType->itemData(index).toInt()); });
    connect(m_addSubCustomer, &QPushButton::clicked, this, &InvoiceScreen::addSubCustomer);
    m_addCompany = touchButton(u"cmdAnadirCCMP"_s, u"Añadir Compañias"_s, this);
    form->addWidget(m_companyLabel, 3, 0);
    form->addWidget(m_company, 3, 1);
    form->addWidget(m_addCompany, 3, 4);
    // One cell, two buttons: the receipt type shows one of them.
    form->addWidget(m_findCompany, 3, 5);
    form->addWidget(m_addCustomer, 3, 5);
    connect(m_findCompany, &QPushButton::clicked, this, &InvoiceScreen::findCompany);
    connect(m_addCustomer, &QPushButton::clicked, this, &InvoiceScreen::addCustomer);
    connect(m_addCompany, &QPushButton::clicked, this, &InvoiceScreen::addCompany);
    for (int column : {1, 3, 5})
        form->setColumnStretch(column, 1);

    auto *layout = new QVBoxLayout(this);
    // Every row counts on a 768-pixel screen.
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    form->setVerticalSpacing(4);
    layout->addWidget(party);
    auto *middle = new QHBoxLayout;
    // The lines take three parts of the width and the payment panel two.
    middle->addWidget(buildLinesPanel(), 3);
    m_payment = new PaymentPanel(this);
    middle->addWidget(m_payment, 2);
    connect(m_payment, &PaymentPanel::paymentEdited, this, &InvoiceScreen::paymentEdited);
    connect(m_payment, &PaymentPanel::allInCash, this, &InvoiceScreen::payAllInCash);
    connect(m_payment, &PaymentPanel::allByCard, this, &InvoiceScreen::payAllByCard);
    connect(m_payment, &PaymentPanel::currencyChosen, this, &InvoiceScreen::changeCurrency);
    connect(m_payment, &PaymentPanel::cardEdited, this, [this] {
        order().cardNumber = m_payment->cardNumber();
        order().cardExpiry = m_payment->cardExpiry();
    });
    layout->addLayout(middle, 1);

    // Left empty here; the subclass fills it with its own buttons.
    m_actions = new QHBoxLayout;
    layout->addLayout(m_actions);

    connect(m_customer, &QComboBox::activated, this, &InvoiceScreen::customerChosen);
    connect(m_subCustomer, &QComboBox::activated, this, &InvoiceScreen::subCustomerChosen);
    connect(m_company, &QComboBox::activated, this, &InvoiceScreen::companyChosen);
    connect(receipt, &QPushButton::clicked, this, &InvoiceScreen::chooseReceiptType);
    bindKeys();
}

// WidgetWithChildrenShortcut makes the F-keys fire only while focus is inside this screen.
void InvoiceScreen::bindKeys()
{
    const QList<QPair<int, void (InvoiceScreen::*)()>> keys = {
        {Qt::Key_F3, &InvoiceScreen::addCustomer},
        {Qt::Key_F5, &InvoiceScreen::addLines},
        {Qt::Key_F6, &InvoiceScreen::removeUnit},
        {Qt::Key_F7, &InvoiceScreen::modifyLine}};
    for (const auto &[key, handler] : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
    // D, E and T reach the line grid and the figures, where no letter is
    // typed; a name or an address keeps its letters.
    m_lines->installEventFilter(this);
    for (const QString &name : {u"txtPagoenEfectivo"_s, u"txtPagoconTarjeta"_s, u"txtParametro1"_s})
        m_payment->amount(name)->installEventFilter(this);
}

// Only key releases in the grid and the three amount boxes reach here; D, E and T are consumed,
// every other event goes on to the base filter.
bool InvoiceScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_D:
            changeDiscount();
            return true;
        case Qt::Key_E:
            m_payment->amount(u"txtPagoenEfectivo"_s)->setFocus();
            return true;
        case Qt::Key_T:
            m_payment->amount(u"txtPagoconTarjeta"_s)->setFocus();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InvoiceScreen::showReceiptNumber()
{
    m_receiptNumber->setText(ReceiptNumbers::textOf(m_main->database(), order().receiptNumberId));
}

// partyOrigin tells the station which screen asked, and the typed phone goes with the request.
void InvoiceScreen::addCustomer()
{
    m_main->addCustomerFor(this, partyOrigin(), m_phone->text());
}

void InvoiceScreen::addCompany()
{
    m_main->addCompanyFor(this, partyOrigin());
}

// The list is reloaded first so a new company has an entry; a company not found falls back to
// index 0, the first name in alphabetical order.
void InvoiceScreen::companySaved(int company)
{
    // The company may be new to this screen's list.
    try {
        loadChoices();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // The company shown until now is remembered before the new one is applied.
    m_memory.lastCompany = order().party.company;
    companyChosen(std::max(0, m_company->findData(company)));
}

// Same steps as companySaved, for the customer list.
void InvoiceScreen::customerSaved(int customer)
{
    try {
        loadChoices();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_memory.lastCustomer = order().party.customer;
    customerChosen(std::max(0, m_customer->findData(customer)));
}

// Looks up the first free number of the current receipt type. None free refuses; reaching the
// minimum only informs, and the number is still taken.
bool InvoiceScreen::assignReceiptNumber()
{
    const QSqlDatabase db = m_main->database();
    const auto number = ReceiptNumbers::firstFree(db, order().party.receiptType);
    if (!number) {
        Messages::error(this,
                        u"No hay Comprobantes Fiscales disponibles para realizar esta operacion"_s);
        return false;
    }
    if (ReceiptNumbers::minimumReached(db, number->sequence))
        Messages::information(this, u"Ha llegado al minimo de Comprobantes Fiscales"_s);
    order().receiptNumberId = int(number->id);
    // Redraws the screen, including the new number's text.
    totals();
    return true;
}

// The first three checks stop at the first failure; the last two both run, so the user may see two
// messages before false is returned.
bool InvoiceScreen::closingChecksPass(bool cashCountGuard)
{
    const OrderHeader &o = order();
    if (m_lineRows.isEmpty()) {
        Messages::error(this, u"No se han Detallado Productos para Registrar"_s);
        return false;
    }
    if (m_customer->currentText().trimmed().isEmpty()) {
        Messages::error(this, u"Tiene que especificar el Cliente"_s);
        return false;
    }
    // Refuses when neither cash nor card is above zero, or when the change is negative: total 500
    // with cash 300 and card 0 gives change -200 and fails.
    if ((o.cash <= Money() && o.card <= Money()) || o.totals.change < Money()) {
        Messages::error(this, u"Tiene que especificar un Monto de Pago\n\ren Efectivo y/o con "
                              "Tarjeta, que sea \n\rigual o mayor al Total Facturado."_s);
        return false;
    }
    bool pass = true;
    if (cashCountGuard &&
        CashCountGuard::countExists(m_main->database(), m_main->workstationShift())) {
        Messages::error(this, u"No se puede Facturar si se ha hecho un\r\nCuadre de Efectivo "
                              "en el Turno Actual."_s);
        pass = false;
    }
    // Zero tax with a non-zero card payment fails unless the receipt type is 4.
    if (o.totals.tax == Money() && o.card != Money() && o.party.receiptType != 4) {
        Messages::error(this, u"No se puede Facturar sin ITBIS si no es de \r\nRegimen "
                              "Especial."_s);
        pass = false;
    }
    return pass;
}

// A company above 0 that is in the list is applied again; company 0 reapplies the customer; a
// company above 0 missing from the list changes nothing.
void InvoiceScreen::refreshParty()
{
    // A company still to be chosen (-1) stays as it is: the checks refuse it.
    const PartyFields &p = order().party;
    if (p.company > 0 && m_company->findData(p.company) >= 0)
        companyChosen(m_company->findData(p.company));
    else if (p.company == 0)
        customerChosen(std::max(0, m_customer->findData(p.customer)));
}

// A print failure only informs the user, whose invoice is already stored.
void InvoiceScreen::printStoredInvoice(qint64 invoiceId, const QString &identity)
{
    try {
        m_main->printouts().printInvoice(invoiceId);
    } catch (const ReportError &e) {
        Messages::error(this, u"La factura "_s + identity +
                                  u" quedó guardada, pero no se pudo imprimir:\n"_s + e.message() +
                                  u"\nPuede reimprimirla desde la lista de facturas."_s);
    }
}

// Refuses nothing here; adding, modifying and removing lines ask this first, so a subclass can
// block them.
bool InvoiceScreen::refuseWhileLocked(LineAction)
{
    return false;
}

// Built fresh on each call from the current header; totals come from the last totals() run, and
// fillEntryContext lets the subclass set its own fields.
OrderEntryContext InvoiceScreen::entryContext() const
{
    const OrderHeader &o = order();
    OrderEntryContext context{.db = m_main->database(),
                              .userId = m_main->IDU_Act,
                              .userGroup = m_main->USG_Act,
                              .userName = m_main->USN_Act,
                              .owner = lineOwner(),
                              .workingDate = o.date,
                              .currency = Currency(o.currency),
                              .rates = {o.usRate, o.euRate},
                              .portionPercent = o.portionPercent,
                              .totals = m_totalsInput,
                              .customer = o.party.customer,
                              .subCustomer = o.party.subCustomer};
    context.addProduct = m_main->catalogProductEditor;
    fillEntryContext(context);
    return context;
}

void InvoiceScreen::addLines()
{
    if (!refuseWhileLocked(LineAction::Add))
        m_entry->addProducts(entryContext());
}

void InvoiceScreen::modifyLine()
{
    if (refuseWhileLocked(LineAction::Modify))
        return;
    if (m_lineRows.isEmpty()) {
        Messages::error(this, u"No hay Productos para MODIFICAR"_s);
        return;
    }
    // With no row selected currentLine gives -1, so the first line is modified.
    m_entry->modifyLine(entryContext(), m_lineRows.value(std::max(0, currentLine())).id);
}

void InvoiceScreen::addGenericLine()
{
    if (refuseWhileLocked(LineAction::Add))
        return;
    try {
        // The generic-products switch in DAT_PMT must be true; otherwise the user gets a message
        // and nothing is added.
        if (!scalar(m_main->database(), u"SELECT PDG_PMT FROM DAT_PMT"_s).toBool()) {
            Messages::error(this, u"Los Productos Genericos Estan Bloqueados"_s);
            return;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_entry->addGeneric(entryContext());
}

void InvoiceScreen::changeDiscount()
{
    m_entry->changeDiscount(entryContext());
}

void InvoiceScreen::addSubCustomer()
{
    // The general customers share their sub-customers with nobody.
    if (!m_subCustomer->isEnabled() || order().party.customer < 3)
        return;
    m_entry->addSubCustomer(entryContext());
}

QWidget *InvoiceScreen::buildLinesPanel()
{
    auto *panel = new QGroupBox(this);
    // Buttons as wide as their words: at 1024 pixels the grid and the payment
    // panel share the row.
    panel->setStyleSheet(u"QPushButton { padding: 3px 10px; }"_s);
    auto *layout = new QVBoxLayout(panel);
    layout->setSpacing(4);
    // Seven read-only columns, one row selected at a time; the product column stretches and the
    // others fit their text.
    m_lines = new QTableWidget(0, 7, panel);
    m_lines->setObjectName(u"cgdProductos"_s);
    m_lines->setHorizontalHeaderLabels({u"Cantidad:"_s, u"Producto:"_s, u"Precio:"_s, u"Valor:"_s,
                                        u"Comentario:"_s, u"Comentario2:"_s, u"Porcion:"_s});
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->verticalHeader()->setDefaultSectionSize(40);
    m_lines->setMinimumHeight(120);
    m_lines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_lines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(m_lines, 1);

    auto *row = new QHBoxLayout;
    QPushButton *add = touchButton(u"cmdAnadir"_s, u"Añadir"_s, this);
    QPushButton *modify = touchButton(u"cmdModificar"_s, u"Modificar"_s, this);
    QPushButton *generic = touchButton(u"cmdAnadirG"_s, u"Añadir Generico"_s, this);
    connect(add, &QPushButton::clicked, this, &InvoiceScreen::addLines);
    connect(modify, &QPushButton::clicked, this, &InvoiceScreen::modifyLine);
    connect(generic, &QPushButton::clicked, this, &InvoiceScreen::addGenericLine);
    QPushButton *remove = touchButton(u"cmdRemover"_s, u"Remover"_s, this);
    connect(remove, &QPushButton::clicked, this, &InvoiceScreen::removeUnit);
    const QList<QPair<QString, int>> moves = {
        {u"cmdPrimero"_s, 0}, {u"cmdAnterior"_s, -1}, {u"cmdSiguiente"_s, 1}, {u"cmdUltimo"_s, 2}};
    const QStringList arrows = {u"|<"_s, u"<"_s, u">"_s, u">|"_s};
    for (QPushButton *b : {add, remove, modify, generic})
        row->addWidget(b);
    auto *navigation = new QHBoxLayout;
    // Step 0 jumps to the first row, 2 to the last, -1 and 1 move from the current one. moveToLine
    // ignores out-of-range rows, so "<" on row 0 does nothing, and ">" with no selection (-1) goes
    // to row 0.
    for (int i = 0; i < moves.size(); ++i) {
        QPushButton *b = touchButton(moves[i].first, arrows[i], this);
        const int step = moves[i].second;
        connect(b, &QPushButton::clicked, this, [this, step] {
            const int last = m_lines->rowCount() - 1;
            moveToLine(step == 0 ? 0 : step == 2 ? last : currentLine() + step);
        });
        navigation->addWidget(b);
    }
    {
        QPushButton *discount = touchButton(u"cmdModDescuento"_s, u"Modf. Descuento"_s, this);
        connect(discount, &QPushButton::clicked, this, &InvoiceScreen::changeDiscount);
        navigation->addWidget(discount);
    }
    // The navigation row sits above the editing buttons.
    layout->addLayout(navigation);
    layout->addLayout(row);
    return panel;
}

// Rebuilds the three combos and drops their current selection; callers choose again afterwards.
void InvoiceScreen::loadChoices()
{
    const QSqlDatabase db = m_main->database();
    m_customer->clear();
    QSqlQuery customers = run(db, u"SELECT ID_CLT, NOM_CLT FROM DAT_CLT ORDER BY NOM_CLT"_s);
    while (customers.next())
        m_customer->addItem(customers.value(1).toString(), customers.value(0));
    m_documentType->clear();
    // A blank first entry with data 0, so document type 0 selects it.
    m_documentType->addItem(QString(), 0);
    QSqlQuery types = run(db, u"SELECT ID_TDCL, DSC_TDCL FROM CCMP_TDCL ORDER BY ID_TDCL"_s);
    while (types.next())
        m_documentType->addItem(types.value(1).toString(), types.value(0));
    m_company->clear();
    QSqlQuery companies = run(db, u"SELECT ID_CCMP, NOM_CCMP FROM DAT_CCMP ORDER BY NOM_CCMP"_s);
    while (companies.next())
        m_company->addItem(companies.value(1).toString(), companies.value(0));
}

void InvoiceScreen::showParty()
{
    const PartyFields &p = order().party;
    // An id missing from a list gives index -1, which shows no selection.
    m_customer->setCurrentIndex(m_customer->findData(p.customer));
    m_document->setText(p.document);
    m_address->setText(p.address);
    m_company->setCurrentIndex(m_company->findData(p.company));
    // Receipt type 1 is the consumer receipt: the customer fields show, the company fields hide,
    // and the shared grid cells follow.
    const bool consumer = p.receiptType == 1;
    for (QWidget *w : {static_cast<QWidget *>(m_customer), static_cast<QWidget *>(m_subCustomer)})
        w->setEnabled(consumer && !partyLocked());
    m_company->setVisible(!consumer);
    m_companyLabel->setVisible(!consumer);
    m_documentType->setVisible(!consumer);
    m_documentTypeLabel->setVisible(!consumer);
    m_findCompany->setVisible(!consumer);
    m_addCompany->setVisible(!consumer);
    m_addCustomer->setVisible(consumer);
    m_addSubCustomer->setVisible(consumer);
    // Only while those windows could be opened from the menu.
    const QAction *customers = m_main->entry(u"Lista1"_s);
    const QAction *companies = m_main->entry(u"Companias1"_s);
    m_addCustomer->setEnabled(customers && customers->isEnabled() && !partyLocked());
    m_addCompany->setEnabled(companies && companies->isEnabled());
    // A company is found by the document typed here.
    m_document->setReadOnly(consumer);
}

// Rereads the working lines into m_lineRows, rebuilds the grid and keeps the selected row within
// range: row 4 with three lines left becomes row 2, and -1 becomes 0. With no lines the clamp
// gives 0, which moveToLine ignores.
void InvoiceScreen::showLines()
{
    const int keep = currentLine();
    m_lineRows = OrderLines::read(m_main->database(), lineOwner());
    m_lines->setRowCount(int(m_lineRows.size()));
    for (int row = 0; row < m_lineRows.size(); ++row) {
        const OrderLines::Line &l = m_lineRows[row];
        const QStringList cells = {QString::number(l.line.quantity),
                                   l.line.name,
                                   l.line.price.toDisplayString(),
                                   l.line.value.toDisplayString(),
                                   l.comment.trimmed(),
                                   l.standardComment != 0 ? l.standardCommentName : QString(),
                                   l.portion ? u"Sí"_s : u"No"_s};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column == 0 || column == 2 || column == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_lines->setItem(row, column, item);
        }
    }
    moveToLine(std::clamp(keep, 0, std::max(0, m_lines->rowCount() - 1)));
}

int InvoiceScreen::currentLine() const
{
    return m_lines->currentRow();
}

void InvoiceScreen::moveToLine(int row)
{
    if (row >= 0 && row < m_lines->rowCount())
        m_lines->selectRow(row);
}

void InvoiceScreen::totals()
{
    const QSqlDatabase db = m_main->database();
    try {
        // Read on every call. No DAT_PMT row leaves the captions as ":", every code 0 and the
        // surcharge not editable. Columns 2 and 3 give surcharge 1's kind and sign, 4 and 5 those
        // of surcharge 2.
        const auto pmt = firstRow(db, u"SELECT NOM1_PMT, MDF1_PMT, COD_TIP1, COD_OPR1, COD_TIP2, "
                                      "COD_OPR2, NOM2_PMT FROM DAT_PMT"_s);
        m_surchargeEditable = pmt && pmt->value(1).toBool();
        m_payment->setSurchargeCaption((pmt ? pmt->value(0).toString() : QString()) + u":"_s);
        m_payment->setSecondSurchargeCaption((pmt ? pmt->value(6).toString() : QString()) + u":"_s);
        const auto setting = [&pmt](int i) { return pmt ? pmt->value(i).toInt() : 0; };
        // The subtotal is summed from the lines stored for this owner, not from the grid.
        order().subTotal = OrderLines::subTotal(db, lineOwner());
        const TotalsInput input{
            .subTotal = order().subTotal,
            .discountPercent = order().discountPercent,
            .taxPercent = order().party.taxPercent,
            .surcharge1 = {order().party.surcharge1, Surcharge::kindFromCode(setting(2)),
                           Surcharge::signFromCode(setting(3))},
            .surcharge2 = {order().surcharge2Value, Surcharge::kindFromCode(setting(4)),
                           Surcharge::signFromCode(setting(5))},
            .cash = order().cash,
            .card = order().card};
        order().totals = computeTotals(input);
        // Kept for entryContext, so the entry windows see the figures just computed.
        m_totalsInput = input;
        showReceiptNumber();
        showLines();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_payment->show(order(), m_surchargeEditable);
}

void InvoiceScreen::customerChosen(int index)
{
    // An index of -1 gives invalid data, so the customer becomes 0.
    order().party.customer = m_customer->itemData(index).toInt();
    try {
        const auto result = InvoicedParty::applyCustomer(m_main->database(), order().party,
                                                         m_memory, m_surchargeEditable);
        // The phone box is overwritten with the customer's phone, and the sub-customer list is
        // reloaded for that customer.
        m_phone->setText(result.phone);
        m_subCustomer->clear();
        QSqlQuery subs = run(m_main->database(),
                             u"SELECT ID_SCLT, NOM_CLT FROM CLT_DTA WHERE COD_CLT = ? "
                             "ORDER BY ID_SCLT"_s,
                             {order().party.customer});
        while (subs.next())
            m_subCustomer->addItem(subs.value(1).toString(), subs.value(0));
        m_subCustomer->setCurrentIndex(m_subCustomer->findData(order().party.subCustomer));
        m_subCustomer->setEnabled(result.subCustomersEnabled && !partyLocked());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    // Runs even after a DbError, so the screen shows whatever the party now holds.
    showParty();
    totals();
}

void InvoiceScreen::subCustomerChosen(int index)
{
    order().party.subCustomer = m_subCustomer->itemData(index).toInt();
    try {
        InvoicedParty::applySubCustomer(m_main->database(), order().party);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    totals();
}

// An index of -1 gives company 0.
void InvoiceScreen::companyChosen(int index)
{
    order().party.company = m_company->itemData(index).toInt();
    try {
        if (const auto type = InvoicedParty::applyCompany(m_main->database(), order().party)) {
            // documentTypeChosen may blank the document for a new type, so the document
            // applyCompany set is saved and put back.
            const QString document = order().party.document;
            documentTypeChosen(*type);
            order().party.document = document;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    showParty();
    totals();
}

void InvoiceScreen::documentTypeChosen(int documentType)
{
    // A type missing from the list selects the blank entry at index 0.
    m_documentType->setCurrentIndex(std::max(0, m_documentType->findData(documentType)));
    m_document->setInputMask(InvoicedParty::documentMask(documentType));
    // Only a change of type resets the document to its empty masked text; applying the same type
    // again keeps what was typed.
    if (documentType != m_memory.lastDocumentType) {
        order().party.document = InvoicedParty::emptyDocumentText(documentType);
        m_document->setText(order().party.document);
    }
    m_memory.lastDocumentType = documentType;
}

void InvoiceScreen::chooseReceiptType()
{
    auto *dialog = new ReceiptTypeDialog;
    // The screen stays disabled until the dialog reports back.
    setEnabled(false);
    connect(dialog, &ReceiptTypeDialog::closedWith, this, [this](int type) {
        setEnabled(true);
        // Type 0 means nothing was chosen: the current type is reapplied and no number is claimed.
        if (type != 0)
            InvoicedParty::chooseReceiptType(order().party, type);
        applyReceiptType(order().party.receiptType);
        // The number of the new type is shown at once; the closing claims it.
        if (type != 0)
            assignReceiptNumber();
    });
    m_main->openTied(nullptr, dialog);
}

void InvoiceScreen::findCompany()
{
    CompanyLookup lookup(this, m_main->database(), m_main->context().settings.rncFile);
    // Searches by the document typed in the box; only a result above 0 is applied.
    const int company = lookup.find(m_document->text(), 0);
    if (company > 0)
        companySaved(company);
}

// Consumer receipts clear the document type and reapply the customer, which runs showParty and
// totals itself. Other types reapply a company above 0, then showParty and totals run again.
void InvoiceScreen::applyReceiptType(int receiptType)
{
    order().party.receiptType = receiptType;
    if (receiptType == 1) {
        documentTypeChosen(0);
        const int index = m_customer->findData(order().party.customer);
        customerChosen(std::max(0, index));
        return;
    }
    if (order().party.company > 0)
        companyChosen(std::max(0, m_company->findData(order().party.company)));
    showParty();
    totals();
}

void InvoiceScreen::paymentEdited()
{
    QString error;
    const QLocale locale;
    // Card is parsed only if cash parsed, and the surcharge only if card parsed and the surcharge
    // is editable; otherwise the stored surcharge is carried over unit for unit as Money.
    const auto cash =
        AmountInput::money(m_payment->amount(u"txtPagoenEfectivo"_s)->text(), locale, &error);
    const auto card =
        cash ? AmountInput::money(m_payment->amount(u"txtPagoconTarjeta"_s)->text(), locale, &error)
             : std::nullopt;
    std::optional<Money> surcharge = Money::fromUnits(order().party.surcharge1.units());
    if (card && m_surchargeEditable)
        surcharge =
            AmountInput::money(m_payment->amount(u"txtParametro1"_s)->text(), locale, &error);
    // Nothing is stored unless all three parse, so one bad field never leaves the others half
    // applied.
    if (!cash || !card || !surcharge) {
        Messages::warning(this, error);
        totals(); // the fields show what is stored again
        return;
    }
    order().cash = *cash;
    order().card = *card;
    // Stored back as a Rate with the same units.
    order().party.surcharge1 = Rate::fromUnits(surcharge->units());
    totals();
}

void InvoiceScreen::payAllInCash()
{
    // Uses the total from the last totals() run; the card amount is zeroed so the two never add up
    // twice.
    order().cash = order().totals.total;
    order().card = Money();
    totals();
}

void InvoiceScreen::payAllByCard()
{
    order().card = order().totals.total;
    order().cash = Money();
    totals();
}

// Choosing the current currency does nothing, and missing rates for the change only warn.
void InvoiceScreen::changeCurrency(int currency)
{
    if (currency == order().currency)
        return;
    const ExchangeRates rates{order().usRate, order().euRate};
    if (!ratesAllow(Currency(order().currency), Currency(currency), rates)) {
        Messages::warning(this, missingRateMessage());
        return;
    }
    try {
        // The lines are converted in the database before the header's currency changes, so a
        // DbError leaves both in the old currency.
        OrderLines::convert(m_main->database(), lineOwner(), Currency(order().currency),
                            Currency(currency), rates);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    order().currency = currency;
    totals();
}

void InvoiceScreen::removeUnit()
{
    if (refuseWhileLocked(LineAction::Remove))
        return;
    if (m_lineRows.isEmpty()) {
        Messages::error(this, u"No hay Productos para REMOVER"_s);
        return;
    }
    // With no row selected the first line is used.
    const OrderLines::Line line = m_lineRows.value(std::max(0, currentLine()));
    const OrderLines::Removal removal{
        .userId = m_main->IDU_Act, .today = Clock::today(), .now = hora_texto(Clock::now().time())};
    const QSqlDatabase db = m_main->database();
    try {
        // A new change stamp comes from the line's own. A result of 0 means one unit was not
        // simply taken off, and the whole line is then removed only after confirmation, with a log
        // entry.
        if (OrderLines::removeOneUnit(db, line, removal, Random::changeStamp(line.changeStamp)) ==
            0) {
            if (Messages::confirm(this, u"Esta seguro que quiere eleminar este Producto?\r\n"_s +
                                            line.line.name)) {
                OrderLines::removeLastUnit(db, line, removal);
                registrar_bitacora(db, m_main->IDU_Act, u"Eliminacion de Producto"_s);
            }
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    // Runs after a refusal or an error as well, so the grid and figures show what is stored.
    totals();
}

} // namespace quendra
