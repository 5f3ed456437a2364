#include "LocalAccountScreen.h"

#include "AccountCancellation.h"
#include "FormControls.h"
#include "PaymentPanel.h"
#include "ReceiptTypeDialog.h"
#include "SalesMainWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Messages.h"
#include "frame/Random.h"
#include "frame/UserLog.h"
#include "invoicing/AmountInput.h"
#include "party/CompanyLookup.h"
#include "session/CashCountGuard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace quendra::invoicing;

namespace quendra {

namespace {

const QString PendingAfterCount =
    u"No se puede dejar Facturas pendientes si se ha hecho un\r\nCuadre de Efectivo en el "
    "Turno Actual, debe Cancelar\r\nesta Factura."_s;

const QStringList AmountFields = {u"txtSubTotal"_s,       u"txtDescuento"_s,     u"txtITBIS2"_s,
                                  u"txtTotal"_s,          u"txtDevuelta"_s,      u"txtParametro1"_s,
                                  u"txtPagoenEfectivo"_s, u"txtPagoconTarjeta"_s};

} // namespace

LocalAccountScreen::LocalAccountScreen(SalesMainWindow *main, const AccountKey &key,
                                       const AccountRow &claimed, const QString &caption)
    : m_main(main), m_key(key), m_claimed(claimed)
{
    setObjectName(u"TfrmMan_FAC2"_s);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    buildForm();
}

QLineEdit *LocalAccountScreen::field(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

void LocalAccountScreen::buildForm()
{
    auto *party = new QGroupBox(this);
    auto *form = new QGridLayout(party);
    m_name = new QLineEdit(party);
    m_name->setObjectName(u"txtnombre_cuenta"_s);
    m_name->setMaxLength(45);
    m_date = readOnlyField(u"txtFecha"_s, party);
    m_customer = new QComboBox(party);
    m_customer->setObjectName(u"cbxCliente"_s);
    m_document = readOnlyField(u"mskDocumento"_s, party);
    m_phone = readOnlyField(u"mskTelefono"_s, party);
    m_phone->setEnabled(false);
    m_address = new QLineEdit(party);
    m_address->setObjectName(u"txtDireccion"_s);
    m_address->setMaxLength(200);
    m_subCustomer = new QComboBox(party);
    m_subCustomer->setObjectName(u"cbxSubCliente"_s);
    m_company = new QComboBox(party);
    m_company->setObjectName(u"cbxCompania"_s);
    m_companyLabel = new QLabel(u"Compañia:"_s, party);
    m_receiptNumber = readOnlyField(u"txtNumeroCF"_s, party);
    QPushButton *receipt = touchButton(u"cmdTipodeVenta"_s, u"Comprobantes"_s, this);
    // Three label-and-field pairs a row, so the whole screen fits 1366 x 768.
    const QList<QPair<QString, QWidget *>> cells = {{u"Cuenta:"_s, m_name},
                                                    {u"Fecha:"_s, m_date},
                                                    {u"Numero de C.F.:"_s, m_receiptNumber},
                                                    {u"Cliente:"_s, m_customer},
                                                    {u"Sub-Cliente:"_s, m_subCustomer},
                                                    {QString(), receipt},
                                                    {u"RNC o Cedula:"_s, m_document},
                                                    {u"Telefono:"_s, m_phone},
                                                    {u"Direccion:"_s, m_address}};
    for (int i = 0; i < cells.size(); ++i) {
        if (!cells[i].first.isEmpty())
            form->addWidget(new QLabel(cells[i].first, party), i / 3, (i % 3) * 2);
        form->addWidget(cells[i].second, i / 3, (i % 3) * 2 + 1);
    }
    m_findCompany = touchButton(u"cmdBuscarCCMP"_s, u"Buscar Cliente"_s, this);
    form->addWidget(m_companyLabel, 3, 0);
    form->addWidget(m_company, 3, 1, 1, 3);
    form->addWidget(m_findCompany, 3, 5);
    connect(m_findCompany, &QPushButton::clicked, this, &LocalAccountScreen::findCompany);
    for (int column : {1, 3, 5})
        form->setColumnStretch(column, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(party);
    auto *middle = new QHBoxLayout;
    middle->addWidget(buildLinesPanel(), 3);
    m_payment = new PaymentPanel(this);
    middle->addWidget(m_payment, 2);
    connect(m_payment, &PaymentPanel::paymentEdited, this, &LocalAccountScreen::paymentEdited);
    connect(m_payment, &PaymentPanel::allInCash, this, &LocalAccountScreen::payAllInCash);
    connect(m_payment, &PaymentPanel::allByCard, this, &LocalAccountScreen::payAllByCard);
    connect(m_payment, &PaymentPanel::currencyChosen, this, &LocalAccountScreen::changeCurrency);
    layout->addLayout(middle, 1);

    auto *actions = new QHBoxLayout;
    QPushButton *accept = touchButton(u"cmdAceptar"_s, u"&Aceptar"_s, this);
    QPushButton *cancel = touchButton(u"cmdCancelar"_s, u"&Cancelar"_s, this);
    // Closing, pre-bill, kitchen ticket and unlock arrive with the closing.
    for (const auto &[name, text] :
         QList<QPair<QString, QString>>{{u"cmdDesbloquear"_s, u"&Desbloquear"_s},
                                        {u"cmdFacturar"_s, u"&Facturar"_s},
                                        {u"cmdImprimir"_s, u"&Imprimir"_s},
                                        {u"cmdOrden"_s, u"&Orden"_s}}) {
        QPushButton *later = touchButton(name, text, this);
        later->setEnabled(false);
        actions->addWidget(later);
    }
    actions->addStretch();
    actions->addWidget(accept);
    actions->addWidget(cancel);
    layout->addLayout(actions);

    connect(m_customer, &QComboBox::activated, this, &LocalAccountScreen::customerChosen);
    connect(m_subCustomer, &QComboBox::activated, this, &LocalAccountScreen::subCustomerChosen);
    connect(m_company, &QComboBox::activated, this, &LocalAccountScreen::companyChosen);
    connect(receipt, &QPushButton::clicked, this, &LocalAccountScreen::chooseReceiptType);
    connect(accept, &QPushButton::clicked, this, &LocalAccountScreen::acceptChanges);
    connect(cancel, &QPushButton::clicked, this, &LocalAccountScreen::cancelAccount);
}

QWidget *LocalAccountScreen::buildLinesPanel()
{
    auto *panel = new QGroupBox(u"Productos"_s, this);
    auto *layout = new QVBoxLayout(panel);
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
    // Products are added through the keypad, which arrives with the closing.
    for (QPushButton *b : {add, modify, generic})
        b->setEnabled(false);
    QPushButton *remove = touchButton(u"cmdRemover"_s, u"Remover"_s, this);
    connect(remove, &QPushButton::clicked, this, &LocalAccountScreen::removeUnit);
    const QList<QPair<QString, int>> moves = {
        {u"cmdPrimero"_s, 0}, {u"cmdAnterior"_s, -1}, {u"cmdSiguiente"_s, 1}, {u"cmdUltimo"_s, 2}};
    const QStringList arrows = {u"|<"_s, u"<"_s, u">"_s, u">|"_s};
    for (QPushButton *b : {add, remove, modify, generic})
        row->addWidget(b);
    auto *navigation = new QHBoxLayout;
    for (int i = 0; i < moves.size(); ++i) {
        QPushButton *b = touchButton(moves[i].first, arrows[i], this);
        const int step = moves[i].second;
        connect(b, &QPushButton::clicked, this, [this, step] {
            const int last = m_lines->rowCount() - 1;
            moveToLine(step == 0 ? 0 : step == 2 ? last : currentLine() + step);
        });
        navigation->addWidget(b);
    }
    layout->addLayout(navigation);
    layout->addLayout(row);
    return panel;
}

void LocalAccountScreen::loadChoices()
{
    const QSqlDatabase db = m_main->database();
    m_customer->clear();
    QSqlQuery customers = run(db, u"SELECT ID_CLT, NOM_CLT FROM DAT_CLT ORDER BY NOM_CLT"_s);
    while (customers.next())
        m_customer->addItem(customers.value(1).toString(), customers.value(0));
    m_company->clear();
    QSqlQuery companies = run(db, u"SELECT ID_CCMP, NOM_CCMP FROM DAT_CCMP ORDER BY NOM_CCMP"_s);
    while (companies.next())
        m_company->addItem(companies.value(1).toString(), companies.value(0));
}

bool LocalAccountScreen::start()
{
    try {
        const std::optional<AccountHeader> header =
            AccountHeader::load(m_main->database(), m_claimed.rowId);
        if (!header)
            return false;
        m_account = *header;
        m_memory = {.lastCustomer = m_account.party.customer,
                    .lastCompany = m_account.party.company};
        loadChoices();
        m_name->setText(m_account.name);
        m_date->setText(fecha_corta(m_account.date));
        m_payment->comment()->setPlainText(m_account.comment);
        applyReceiptType(m_account.party.receiptType);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    return true;
}

void LocalAccountScreen::showParty()
{
    const PartyFields &p = m_account.party;
    m_customer->setCurrentIndex(m_customer->findData(p.customer));
    m_document->setText(p.document);
    m_address->setText(p.address);
    m_company->setCurrentIndex(m_company->findData(p.company));
    const bool consumer = p.receiptType == 1;
    for (QWidget *w : {static_cast<QWidget *>(m_customer), static_cast<QWidget *>(m_subCustomer)})
        w->setEnabled(consumer && !m_account.billPrinted);
    m_company->setVisible(!consumer);
    m_companyLabel->setVisible(!consumer);
    m_findCompany->setVisible(!consumer);
    // A company is found by the document typed here.
    m_document->setReadOnly(consumer);
}

void LocalAccountScreen::showLines()
{
    const int keep = currentLine();
    m_lineRows = OrderLines::read(m_main->database(), {.workingId = m_account.workingId});
    m_lines->setRowCount(int(m_lineRows.size()));
    for (int row = 0; row < m_lineRows.size(); ++row) {
        const OrderLines::Line &l = m_lineRows[row];
        const QStringList cells = {QString::number(l.line.quantity),
                                   l.line.name,
                                   l.line.price.toDisplayString(),
                                   l.line.value.toDisplayString(),
                                   l.comment.trimmed(),
                                   l.standardComment != 0 ? QString::number(l.standardComment)
                                                          : QString(),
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

int LocalAccountScreen::currentLine() const
{
    return m_lines->currentRow();
}

void LocalAccountScreen::moveToLine(int row)
{
    if (row >= 0 && row < m_lines->rowCount())
        m_lines->selectRow(row);
}

void LocalAccountScreen::totals()
{
    const QSqlDatabase db = m_main->database();
    try {
        const auto pmt = firstRow(db, u"SELECT NOM1_PMT, MDF1_PMT, COD_TIP1, COD_OPR1, COD_TIP2, "
                                      "COD_OPR2 FROM DAT_PMT"_s);
        m_surchargeEditable = pmt && pmt->value(1).toBool();
        m_payment->setSurchargeCaption((pmt ? pmt->value(0).toString() : QString()) + u":"_s);
        const auto setting = [&pmt](int i) { return pmt ? pmt->value(i).toInt() : 0; };
        m_account.subTotal = OrderLines::subTotal(db, {.workingId = m_account.workingId});
        const TotalsInput input{
            .subTotal = m_account.subTotal,
            .discountPercent = m_account.discountPercent,
            .taxPercent = m_account.party.taxPercent,
            .surcharge1 = {m_account.party.surcharge1, Surcharge::kindFromCode(setting(2)),
                           Surcharge::signFromCode(setting(3))},
            .surcharge2 = {m_account.surcharge2Value, Surcharge::kindFromCode(setting(4)),
                           Surcharge::signFromCode(setting(5))},
            .cash = m_account.cash,
            .card = m_account.card};
        m_account.totals = computeTotals(input);
        m_receiptNumber->setText(scalar(db, u"SELECT NCF_NCF FROM NCF_CTL WHERE ID_NCCL = ?"_s,
                                        {m_account.receiptNumberId})
                                     .toString());
        showLines();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_payment->show(m_account, m_surchargeEditable);
}

void LocalAccountScreen::customerChosen(int index)
{
    m_account.party.customer = m_customer->itemData(index).toInt();
    try {
        const auto result = InvoicedParty::applyCustomer(m_main->database(), m_account.party,
                                                         m_memory, m_surchargeEditable);
        m_phone->setText(result.phone);
        m_subCustomer->clear();
        QSqlQuery subs = run(m_main->database(),
                             u"SELECT ID_SCLT, NOM_CLT FROM CLT_DTA WHERE COD_CLT = ? "
                             "ORDER BY ID_SCLT"_s,
                             {m_account.party.customer});
        while (subs.next())
            m_subCustomer->addItem(subs.value(1).toString(), subs.value(0));
        m_subCustomer->setCurrentIndex(m_subCustomer->findData(m_account.party.subCustomer));
        m_subCustomer->setEnabled(result.subCustomersEnabled && !m_account.billPrinted);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    showParty();
    totals();
}

void LocalAccountScreen::subCustomerChosen(int index)
{
    m_account.party.subCustomer = m_subCustomer->itemData(index).toInt();
    try {
        InvoicedParty::applySubCustomer(m_main->database(), m_account.party);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    totals();
}

void LocalAccountScreen::companyChosen(int index)
{
    m_account.party.company = m_company->itemData(index).toInt();
    try {
        InvoicedParty::applyCompany(m_main->database(), m_account.party);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    showParty();
    totals();
}

void LocalAccountScreen::chooseReceiptType()
{
    auto *dialog = new ReceiptTypeDialog;
    setEnabled(false);
    connect(dialog, &ReceiptTypeDialog::closedWith, this, [this](int type) {
        setEnabled(true);
        if (type != 0)
            InvoicedParty::chooseReceiptType(m_account.party, type);
        applyReceiptType(m_account.party.receiptType);
    });
    m_main->openTied(nullptr, dialog);
}

void LocalAccountScreen::findCompany()
{
    CompanyLookup lookup(this, m_main->database(), m_main->context().settings.rncFile);
    const int company = lookup.find(m_document->text(), 0);
    if (company <= 0)
        return;
    try {
        loadChoices();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_memory.lastCompany = m_account.party.company;
    companyChosen(std::max(0, m_company->findData(company)));
}

void LocalAccountScreen::applyReceiptType(int receiptType)
{
    m_account.party.receiptType = receiptType;
    if (receiptType == 1) {
        const int index = m_customer->findData(m_account.party.customer);
        customerChosen(std::max(0, index));
        return;
    }
    if (m_account.party.company > 0)
        companyChosen(std::max(0, m_company->findData(m_account.party.company)));
    showParty();
    totals();
}

void LocalAccountScreen::paymentEdited()
{
    QString error;
    const QLocale locale;
    const auto cash =
        AmountInput::money(m_payment->amount(u"txtPagoenEfectivo"_s)->text(), locale, &error);
    const auto card =
        cash ? AmountInput::money(m_payment->amount(u"txtPagoconTarjeta"_s)->text(), locale, &error)
             : std::nullopt;
    std::optional<Money> surcharge = Money::fromUnits(m_account.party.surcharge1.units());
    if (card && m_surchargeEditable)
        surcharge =
            AmountInput::money(m_payment->amount(u"txtParametro1"_s)->text(), locale, &error);
    if (!cash || !card || !surcharge) {
        Messages::warning(this, error);
        totals(); // the fields show what is stored again
        return;
    }
    m_account.cash = *cash;
    m_account.card = *card;
    m_account.party.surcharge1 = Rate::fromUnits(surcharge->units());
    totals();
}

void LocalAccountScreen::payAllInCash()
{
    m_account.cash = m_account.totals.total;
    m_account.card = Money();
    totals();
}

void LocalAccountScreen::payAllByCard()
{
    m_account.card = m_account.totals.total;
    m_account.cash = Money();
    totals();
}

void LocalAccountScreen::changeCurrency(int currency)
{
    if (currency == m_account.currency)
        return;
    const ExchangeRates rates{m_account.usRate, m_account.euRate};
    if (!ratesAllow(Currency(m_account.currency), Currency(currency), rates)) {
        Messages::warning(this, missingRateMessage());
        return;
    }
    try {
        OrderLines::convert(m_main->database(), {.workingId = m_account.workingId},
                            Currency(m_account.currency), Currency(currency), rates);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_account.currency = currency;
    totals();
}

bool LocalAccountScreen::refuseWhileLocked(const QString &question)
{
    if (!m_account.billPrinted && !m_account.orderSent)
        return false;
    // The supervisor unlock arrives with the closing; until then the answer
    // changes nothing.
    Messages::confirm(this, question);
    return true;
}

void LocalAccountScreen::removeUnit()
{
    if (refuseWhileLocked(u"No puede REMOVER Productos.\r\nDesea Desbloquerla, para REMOVER mas "
                          "Productos?"_s))
        return;
    if (m_lineRows.isEmpty()) {
        Messages::error(this, u"No hay Productos para REMOVER"_s);
        return;
    }
    const OrderLines::Line line = m_lineRows.value(std::max(0, currentLine()));
    const OrderLines::Removal removal{
        .userId = m_main->IDU_Act, .today = Clock::today(), .now = hora_texto(Clock::now().time())};
    const QSqlDatabase db = m_main->database();
    try {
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
    totals();
}

bool LocalAccountScreen::savePending()
{
    m_account.name = m_name->text().trimmed();
    m_account.comment = m_payment->comment()->toPlainText();
    try {
        if (m_account.save(m_main->database(), u"PR"_s, Random::changeStamp(m_account.changeStamp),
                           m_main->IDU_Act)) {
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

void LocalAccountScreen::acceptChanges()
{
    try {
        if (CashCountGuard::countExists(m_main->database(),
                                        ShiftContext::ofWorkstation(m_main->context().local))) {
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

void LocalAccountScreen::leaveAsPending()
{
    // Whatever the guard says, an account must not stay open at a station
    // nobody is logged in at.
    savePending();
    m_mayClose = true;
    close();
}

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
    const int stamp = Random::changeStamp(m_account.changeStamp);
    if (m_mayClose) {
        if (m_recordEdited) {
            try {
                AccountCancellation::release(db, m_account, m_main->IDU_Act, stamp);
            } catch (const DbError &e) {
                Messages::error(this, e.userText());
            }
        }
        event->accept();
        return;
    }
    if (m_account.billPrinted || m_account.orderSent) {
        Messages::confirm(this, u"No puede Cancelar esta Factura.\r\nDesea Desbloquerla, para "
                                "Cancelarla?"_s);
        event->ignore();
        return;
    }
    if (!Messages::confirm(this, u"Esta seguro que quiere Cancelar esta Factura?"_s)) {
        event->ignore();
        return;
    }
    m_account.name = m_name->text();
    try {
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
