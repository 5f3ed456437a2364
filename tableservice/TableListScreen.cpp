/*
 * Lists the dining room's tables in a touch-sized grid and shows the selected table's accounts as
 * TableStore::AccountsPerTable buttons with state labels. start checks that a table exists, loads
 * the grid and selects the first row. Moving the current cell repaints the accounts through
 * showAccounts, and refresh reloads the grid while keeping the same table selected by id. An
 * account button opens that account through openTableAccount; while the account screen lives this
 * screen is disabled, and the account screen's destruction re-enables and refreshes it.
 */
#include "TableListScreen.h"

#include "TableServiceMainWindow.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "invoice/LocalAccountScreen.h"
#include "tables/AccountOpener.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Maps an account state code to its label; FC and PR are the two states whose buttons showAccounts
// enables, and any other code, empty included, reads as open.
QString stateLabel(const QString &state)
{
    if (state == u"FC"_s)
        return u"(Disponible)"_s;
    if (state == u"PR"_s)
        return u"(En Proceso)"_s;
    return u"(Abierta)"_s;
}

} // namespace

TableListScreen::TableListScreen(TableServiceMainWindow *main) : m_main(main)
{
    setObjectName(u"TfrmGen_FAC"_s);
    setWindowTitle(u"Generacion - Opciones"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *tablesBox = new QGroupBox(u"Mesas"_s, this);
    auto *tablesLayout = new QVBoxLayout(tablesBox);
    // Two columns, name and state; loadTables fills one row per entry of m_rows, in the same
    // order.
    m_tables = new QTableWidget(0, 2, tablesBox);
    m_tables->setObjectName(u"DBGrid1"_s);
    m_tables->setHorizontalHeaderLabels({u"Nombre"_s, u"Estado"_s});
    m_tables->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tables->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tables->verticalHeader()->hide();
    // Rows a finger can pick, text readable at arm's length.
    m_tables->verticalHeader()->setDefaultSectionSize(52);
    QFont gridFont = m_tables->font();
    gridFont.setPixelSize(21);
    m_tables->setFont(gridFont);
    // A scroll bar a finger can drag.
    m_tables->setStyleSheet(u"QScrollBar:vertical { width: 36px; }"_s);
    m_tables->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tables->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // currentCellChanged passes row and column; showAccounts takes neither and reads currentTable
    // itself.
    connect(m_tables, &QTableWidget::currentCellChanged, this, &TableListScreen::showAccounts);
    tablesLayout->addWidget(m_tables);

    auto *accountsBox = new QGroupBox(u"Cuentas"_s, this);
    auto *accounts = new QGridLayout(accountsBox);
    accounts->setVerticalSpacing(2);
    for (int n = 0; n < TableStore::AccountsPerTable; ++n) {
        // The & makes the account number a mnemonic, so Alt+3 presses Cuenta 3.
        auto *button = new QPushButton(u"Cuenta &%1"_s.arg(n), accountsBox);
        button->setObjectName(u"cmdCuenta%1"_s.arg(n));
        button->setMinimumSize(150, 56);
        button->setMaximumHeight(96);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont font = button->font();
        font.setPixelSize(20);
        font.setBold(true);
        button->setFont(font);
        // n is captured by value, so each button opens its own account number.
        connect(button, &QPushButton::clicked, this, [this, n] { openAccount(n); });
        auto *label = new QLabel(u"(Disponible)"_s, accountsBox);
        label->setObjectName(u"lblCuenta%1"_s.arg(n));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont stateFont = label->font();
        stateFont.setPixelSize(18);
        label->setFont(stateFont);
        // 0-4 down the left column, 5-9 down the right one.
        const int row = (n % 5) * 2;
        const int column = n / 5;
        accounts->addWidget(button, row, column);
        accounts->addWidget(label, row + 1, column);
        m_accountButtons.append(button);
        m_accountLabels.append(label);
    }

    QPushButton *cancel = addButton(u"cmdCancelar"_s, u"&Cancelar"_s, 56);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    QPushButton *refreshButton = addButton(u"cmdRefrescar"_s, u"&Refrescar"_s, 56);
    connect(refreshButton, &QPushButton::clicked, this, &TableListScreen::refresh);

    auto *top = new QHBoxLayout;
    top->addWidget(tablesBox, 1);
    top->addWidget(accountsBox, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(refreshButton);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

QPushButton *TableListScreen::addButton(const QString &name, const QString &text, int height)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setMinimumSize(160, height);
    return button;
}

// Returns false without loading when no table exists or the check itself fails; openTableScreen
// then closes this screen.
bool TableListScreen::start()
{
    try {
        if (!TableStore::anyTableExists(m_main->database())) {
            Messages::information(this, u"No hay mesas creadas"_s);
            return false;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    loadTables();
    // Selecting the first row fires currentCellChanged; the explicit showAccounts call also covers
    // an empty grid, which still has its buttons cleared.
    if (m_tables->rowCount() > 0)
        m_tables->selectRow(0);
    showAccounts();
    return true;
}

void TableListScreen::loadTables()
{
    // On a database error the previous m_rows and grid stay as they were.
    try {
        m_rows = TableStore::allTables(m_main->database());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Keeps currentCellChanged quiet while rows are rebuilt so showAccounts never reads a
    // half-filled grid; start and selectTable call it afterwards.
    const QSignalBlocker block(m_tables);
    m_tables->setRowCount(int(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row) {
        const TableRow &t = m_rows[row];
        m_tables->setItem(row, 0, new QTableWidgetItem(t.name));
        m_tables->setItem(row, 1,
                          new QTableWidgetItem(t.available ? u"(Disponible)"_s : u"(Pendiente)"_s));
    }
}

int TableListScreen::currentTable() const
{
    const int row = m_tables->currentRow();
    // 0 when nothing is selected or the row lies beyond m_rows, so callers never index past a
    // stale list.
    return row >= 0 && row < m_rows.size() ? m_rows[row].id : 0;
}

void TableListScreen::selectTable(int tableId)
{
    // A table no longer listed leaves the selection as it is; the accounts are repainted either
    // way.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].id == tableId) {
            m_tables->selectRow(row);
            break;
        }
    }
    showAccounts();
}

void TableListScreen::showAccounts()
{
    QList<AccountRow> accounts;
    // Table 0 or a failed read leaves the list empty, which blanks every label and disables every
    // button.
    if (const int table = currentTable()) {
        try {
            accounts = TableStore::accountsOf(m_main->database(), table);
        } catch (const DbError &e) {
            Messages::error(this, e.userText());
        }
    }
    for (int n = 0; n < TableStore::AccountsPerTable; ++n) {
        // Matched by account number: a table missing a row shows it unusable.
        const auto found = std::find_if(accounts.cbegin(), accounts.cend(),
                                        [n](const AccountRow &a) { return a.account == n; });
        const bool present = found != accounts.cend();
        const QString state = present ? found->state : QString();
        m_accountLabels[n]->setText(present ? stateLabel(state) : QString());
        m_accountButtons[n]->setEnabled(present && (state == u"FC"_s || state == u"PR"_s));
    }
}

void TableListScreen::refresh()
{
    // The id is taken before loadTables replaces m_rows, so the same table is found again even if
    // its row moved.
    const int table = currentTable();
    loadTables();
    selectTable(table);
}

void TableListScreen::openAccount(int account)
{
    const int table = currentTable();
    if (table <= 0)
        return;
    const QString tableName = m_tables->item(m_tables->currentRow(), 0)->text();
    // Builds the account screen for the account openTableAccount claimed; a screen whose start
    // fails is deleted, and nullptr tells the caller nothing opened.
    const auto opener = [this](const AccountKey &key, const AccountRow &claimed,
                               const QString &caption) -> QWidget * {
        auto *screen = new LocalAccountScreen(m_main, key, claimed, caption,
                                              AccountScreenRules::waiterTerminal());
        if (!screen->start()) {
            delete screen;
            return nullptr;
        }
        if (QMdiSubWindow *sub = m_main->openTied(nullptr, screen))
            sub->showMaximized();
        return screen;
    };
    QWidget *screen = openTableAccount(m_main, this, {.table = table, .account = account},
                                       u"Generar - Factura (Local) - "_s + tableName +
                                           u" - Cuenta "_s + QString::number(account),
                                       false, opener);
    // While the account screen lives this one stays disabled; on its destruction it comes back and
    // reloads the states the account changed.
    if (screen) {
        setEnabled(false);
        connect(screen, &QObject::destroyed, this, [this] {
            setEnabled(true);
            refresh();
        });
    }
    // Also refreshes at once, so a refused or failed opening still shows current states.
    refresh();
}

} // namespace quendra
