/*
 * Builds the "Buscar - Factura" window, which finds invoices either by a typed number or by a
 * customer chosen from a paged customer list, then hands the chosen invoice to the invoice list.
 * Each runSearch gives the results model a fresh statement from InvoiceStore, loads its first or
 * last page and re-applies the captions. selectResult passes the current row's ID_FAC to
 * InvoiceList::showInvoice. The customer statement is set in the constructor, but no customer rows
 * appear until loadCustomers is called. The list is held through a guarded pointer, so a search
 * window that outlives its list makes a selection do nothing.
 */
#include "InvoiceSearch.h"

#include "GridRows.h"
#include "InvoiceList.h"
#include "InvoiceStore.h"
#include "MoneyColumns.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/PagedGrid.h"
#include "frame/widgets/PagedQueryModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Each entry pairs a column name with its caption in the results grid. ID_FAC is selected by the
// statement and read by selectResult, but has no caption here.
const QList<GridColumn> ResultColumns = {
    {u"IDN_FAC"_s, u"Despacho"_s}, {u"FCH_FAC"_s, u"Fecha"_s},       {u"HRA_FAC"_s, u"Hora"_s},
    {u"NOM_CLT"_s, u"Cliente"_s},  {u"COD_CLT"_s, u"ID. Cliente"_s}, {u"TOT_FAC"_s, u"Total"_s}};
// Captions for the two columns that InvoiceStore::customers selects.
const QList<GridColumn> CustomerColumns = {{u"ID_CLT"_s, u"ID#"_s}, {u"NOM_CLT"_s, u"Nombre"_s}};

} // namespace

// `list` must be non-null here, because its database is read below to build the customer
// statement; later uses go through the guarded m_list.
InvoiceSearch::InvoiceSearch(InvoiceList *list, QWidget *parent) : QWidget(parent), m_list(list)
{
    setObjectName(u"TfrmBus_FAC"_s);
    setWindowTitle(u"Buscar - Factura"_s);
    auto *layout = new QVBoxLayout(this);

    // Only m_byCustomer's toggled signal is connected. The two radios share a parent, so they are
    // exclusive, and checking either one toggles m_byCustomer.
    auto *mode = new QGroupBox(u"Buscar por:"_s, this);
    mode->setObjectName(u"grpBuscarPor"_s);
    auto *modeLayout = new QHBoxLayout(mode);
    m_byNumber = new QRadioButton(u"ID. Factura"_s, mode);
    m_byNumber->setObjectName(u"rbtIDFactura"_s);
    m_byCustomer = new QRadioButton(u"Cliente"_s, mode);
    m_byCustomer->setObjectName(u"rbtCliente"_s);
    modeLayout->addWidget(m_byNumber);
    modeLayout->addWidget(m_byCustomer);
    modeLayout->addStretch(1);
    layout->addWidget(mode);

    auto *numberRow = new QHBoxLayout;
    auto *numberLabel = new QLabel(u"Despacho:"_s, this);
    m_number = new QLineEdit(this);
    m_number->setObjectName(u"txtDespacho"_s);
    // Up to 20 characters; runSearch trims the text before binding it to IDN_FAC.
    m_number->setMaxLength(20);
    numberLabel->setBuddy(m_number);
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(m_number, 1);
    layout->addLayout(numberRow);

    m_customerGroup = new QGroupBox(u"Relacionate:"_s, this);
    m_customerGroup->setObjectName(u"grpRelacionate"_s);
    auto *customerLayout = new QVBoxLayout(m_customerGroup);
    m_customerName = new QLineEdit(m_customerGroup);
    m_customerName->setObjectName(u"txtNombreCliente"_s);
    m_customerName->setPlaceholderText(u"Nombre"_s);
    // Only the statement is set here; the first page is read by loadCustomers, which can throw, so
    // the constructor stays free of database errors.
    m_customers = new PagedQueryModel(this);
    m_customers->setStatement(list->database(), InvoiceStore::customers());
    m_customerGrid = makeGrid(u"grdClientes"_s, m_customers, m_customerGroup);
    customerLayout->addWidget(m_customerName);
    customerLayout->addWidget(m_customerGrid, 1);
    layout->addWidget(m_customerGroup, 1);

    m_resultGroup = new QGroupBox(this);
    m_resultGroup->setObjectName(u"grpResultados"_s);
    auto *resultLayout = new QVBoxLayout(m_resultGroup);
    m_results = new PagedQueryModel(this);
    m_resultGrid = makeGrid(u"grdResultados"_s, m_results, m_resultGroup);
    resultLayout->addWidget(m_resultGrid);
    layout->addWidget(m_resultGroup, 1);

    auto *buttons = new QHBoxLayout;
    m_search = new QPushButton(u"&Buscar"_s, this);
    m_search->setObjectName(u"cmdBuscar"_s);
    m_select = new QPushButton(u"&Seleccionar"_s, this);
    m_select->setObjectName(u"cmdSeleccionar"_s);
    buttons->addStretch(1);
    buttons->addWidget(m_search);
    buttons->addWidget(m_select);
    layout->addLayout(buttons);

    // Enter in the number field runs the same search as "Buscar", and a double click on a result
    // acts as "Seleccionar".
    connect(m_byCustomer, &QRadioButton::toggled, this, &InvoiceSearch::setByCustomer);
    connect(m_customerName, &QLineEdit::textEdited, this, &InvoiceSearch::findCustomer);
    connect(m_search, &QPushButton::clicked, this, &InvoiceSearch::runSearch);
    connect(m_number, &QLineEdit::returnPressed, this, &InvoiceSearch::runSearch);
    connect(m_select, &QPushButton::clicked, this, &InvoiceSearch::selectResult);
    connect(m_resultGrid, &QTableView::doubleClicked, this, &InvoiceSearch::selectResult);
    // At this point neither radio was checked, so checking m_byNumber leaves m_byCustomer
    // unchanged and does not emit its toggled signal. The explicit setByCustomer(false) sets the
    // initial enabled state and title.
    m_byNumber->setChecked(true);
    setByCustomer(false);
    resize(560, 560);
}

// Errors from pages fetched while the grid scrolls arrive through fetchFailed and are shown as
// messages. The explicit loads in this class catch DbError themselves.
QTableView *InvoiceSearch::makeGrid(const QString &name, PagedQueryModel *model, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    setUpGrid(*grid);
    new PagedGrid(grid, model);
    connect(model, &PagedQueryModel::fetchFailed, this,
            [this](const QString &text) { Messages::error(this, text); });
    return grid;
}

// Unlike the slots, this method lets DbError reach the caller. On success it selects the first
// customer row.
void InvoiceSearch::loadCustomers()
{
    m_customers->loadFirst();
    showColumns(*m_customerGrid, *m_customers, CustomerColumns);
    selectGridRow(*m_customerGrid, *m_customers, 0);
}

// Only the input for the chosen mode is enabled. The result group's title names what is being
// searched for.
void InvoiceSearch::setByCustomer(bool byCustomer)
{
    m_customerGroup->setEnabled(byCustomer);
    m_number->setEnabled(!byCustomer);
    m_resultGroup->setTitle(byCustomer ? u"Cliente:"_s : u"Factura:"_s);
}

// The typed text becomes a key in the statement's order (NOM_CLT, ID_CLT). For example, " ana"
// gives {"ANA", 0}, and loadAround returns the row at or after that key, which is then selected.
void InvoiceSearch::findCustomer(const QString &name)
{
    try {
        selectGridRow(*m_customerGrid, *m_customers,
                      m_customers->loadAround({name.trimmed().toUpper(), 0}));
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

// Returns false with no message when no customer has that ID_CLT, and false after showing the
// message on a database error.
bool InvoiceSearch::selectCustomer(int customerId)
{
    try {
        const auto position = m_customers->positionOf(u"ID_CLT"_s, customerId);
        if (!position)
            return false;
        selectGridRow(*m_customerGrid, *m_customers, m_customers->loadAround(*position));
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    return true;
}

// Returns 0 when the customer grid has no current row; a by-customer search then binds 0 to
// COD_CLT.
int InvoiceSearch::currentCustomer() const
{
    const QModelIndex index = m_customerGrid->currentIndex();
    return index.isValid() ? m_customers->record(index.row()).value(u"ID_CLT"_s).toInt() : 0;
}

// The statement is replaced on every run, so changing the mode or the inputs between runs never
// reuses old bindings.
void InvoiceSearch::runSearch()
{
    const bool byCustomer = m_byCustomer->isChecked();
    m_results->setStatement(m_list ? m_list->database() : QSqlDatabase(),
                            byCustomer ? InvoiceStore::byCustomer(currentCustomer())
                                       : InvoiceStore::byNumber(m_number->text().trimmed()));
    try {
        // A customer's latest invoices are the likely ones: the list opens at its end.
        if (byCustomer)
            m_results->loadLast();
        else
            m_results->loadFirst();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // A new statement drops the captions; the money column keeps its delegate.
    showColumns(*m_resultGrid, *m_results, ResultColumns);
    // The money delegate is applied once, using the column layout of the first successful search.
    if (!m_resultColumnsShown) {
        showAsMoney(*m_resultGrid, m_results->record(), {u"TOT_FAC"_s});
        m_resultColumnsShown = true;
    }
    // The selected row matches the load direction. For example, if a customer's loaded page has 3
    // invoices, row 2 (the newest) is selected; a number search selects row 0.
    selectGridRow(*m_resultGrid, *m_results, byCustomer ? m_results->rowCount() - 1 : 0);
}

void InvoiceSearch::selectResult()
{
    const QModelIndex index = m_resultGrid->currentIndex();
    // A message is shown both for an empty result and for a grid with rows but no current index.
    if (m_results->rowCount() == 0 || !index.isValid()) {
        Messages::information(this, u"No hay resultados para seleccionar"_s);
        return;
    }
    if (m_list)
        m_list->showInvoice(m_results->record(index.row()).value(u"ID_FAC"_s).toLongLong());
}

} // namespace quendra
