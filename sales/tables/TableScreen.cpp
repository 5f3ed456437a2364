/*
 * Builds the table screen. The zone buttons choose a zone, showTables() fills the table buttons
 * from TableStore, markSelected() fixes the chosen table, and showAccounts() lists that table's
 * accounts. m_zone, m_table, m_tableIds and m_tableCaption are the shared state: the later steps
 * read what the earlier ones set, and refresh() (on a 30-second timer and after every dialog or
 * account screen closes) runs them again. In Orders mode an account button claims the account
 * through the opener. In either picker mode it emits accountPicked and closes.
 */
#include "TableScreen.h"

#include "AccountMoveDialog.h"
#include "AccountOpener.h"
#include "FloorPlan.h"
#include "WaiterChangeDialog.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/Messages.h"
#include "frame/report/ReportError.h"
#include "printing/SalePrintouts.h"
#include "station/OrderStation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

// Used for table buttons whose accounts are all free and for free account buttons.
const QColor TableScreen::Available(0x00, 0xff, 0x00);
// Used for tables with any account not free and for pending accounts.
const QColor TableScreen::InProcess(0xff, 0x00, 0x00);
// Used both for the selected table and for accounts open at a station.
const QColor TableScreen::Open(0xc0, 0xc0, 0xc0);

namespace {

constexpr int Columns = 5;

// Object name, caption and starting visibility of one zone button.
struct ZoneButton
{
    const char16_t *name;
    const char16_t *text;
    bool visible;
};
// Zone i + 1 belongs to entry i. The fourth zone is built but hidden, so it cannot be chosen from
// this screen.
constexpr ZoneButton ZoneButtons[] = {{u"cmdMesas1", u"SALON PRINCIPAL", true},
                                      {u"cmdMesas2", u"TERRAZA", true},
                                      {u"CmdMesas3", u"TERRAZA II", true},
                                      {u"CmdMesas4", u"SALON II", false}};

} // namespace

TableScreen::TableScreen(OrderStation *main, Mode mode) : m_main(main), m_mode(mode)
{
    // Both picker modes hide the action buttons and route account clicks to accountPicked.
    const bool picker = mode != Mode::Orders;
    setObjectName(mode == Mode::Orders            ? u"TfrmGen_FAC"_s
                  : mode == Mode::PickDestination ? u"TfrmGen_FAC4"_s
                                                  : u"TfrmGen_FAC3"_s);
    setWindowTitle(u"Generacion - Opciones"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *zones = new QGroupBox(u"Zonas"_s, this);
    auto *zoneRow = new QHBoxLayout(zones);
    // A zone button selects zone i + 1, matching the 1-based zone numbers that TableStore and
    // FloorPlan use.
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(QString::fromUtf16(ZoneButtons[i].text), zones);
        button->setObjectName(QString::fromUtf16(ZoneButtons[i].name));
        button->setMinimumHeight(48);
        button->setVisible(ZoneButtons[i].visible);
        connect(button, &QPushButton::clicked, this, [this, i] { selectZone(i + 1); });
        zoneRow->addWidget(button);
        m_zoneButtons.append(button);
    }

    m_plan = new FloorPlan(this);
    auto *grid = new QGridLayout(m_plan);
    // Room for the side column at 1024 pixels.
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(10);
    // Buttons are 1-based in their connections and 0-based in m_tableButtons, which is why
    // tableButton() subtracts one.
    for (int i = 1; i <= TableStore::TablesPerZone; ++i) {
        auto *button = new QPushButton(m_plan);
        button->setObjectName(u"cmdMesa%1"_s.arg(i));
        button->setMinimumSize(96, 64);
        connect(button, &QPushButton::clicked, this, [this, i] { selectTable(i); });
        // Example with five columns: table 7 goes to row 1, column 1.
        grid->addWidget(button, (i - 1) / Columns, (i - 1) % Columns);
        m_tableButtons.append(button);
    }

    m_accountsBox = new QGroupBox(u"Cuentas"_s, this);
    m_accountsBox->setObjectName(u"gbxCuentas"_s);
    auto *accounts = new QGridLayout(m_accountsBox);
    // Account numbers start at 0 here, matching COD_CTA and accountButton().
    for (int n = 0; n < TableStore::AccountsPerTable; ++n) {
        auto *button = new QPushButton(m_accountsBox);
        button->setObjectName(u"cmdCuenta%1"_s.arg(n));
        button->setMinimumSize(104, 48);
        connect(button, &QPushButton::clicked, this, [this, n] { openAccount(n); });
        // Two columns: account 5 goes to row 2, column 1.
        accounts->addWidget(button, n / 2, n % 2);
        m_accountButtons.append(button);
    }

    auto *side = new QVBoxLayout;
    side->addWidget(m_accountsBox);
    QPushButton *order = addButton(u"cmdOrdenMesa"_s, u"&Orden Mesa Completa"_s);
    connect(order, &QPushButton::clicked, this, &TableScreen::sendTableOrder);
    m_changeWaiter = addButton(u"cmdCambioCamarero"_s, u"Cam&bio Camarero de Mesa"_s);
    connect(m_changeWaiter, &QPushButton::clicked, this, &TableScreen::changeWaiter);
    m_moveAccount = addButton(u"cmdCambiarCuenta"_s, u"C&ambiar De Cuenta"_s);
    connect(m_moveAccount, &QPushButton::clicked, this, &TableScreen::moveAccount);
    m_release = addButton(u"cmdDesbloqueo"_s, u"&Desbloqueo Mesa"_s);
    connect(m_release, &QPushButton::clicked, this, &TableScreen::releaseTable);
    QPushButton *refreshButton = addButton(u"cmdRefrescar"_s, u"&Refrescar"_s);
    connect(refreshButton, &QPushButton::clicked, this, &TableScreen::refresh);
    QPushButton *cancel = addButton(u"cmdCancelar"_s, u"Ca&ncelar"_s);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // Refrescar and Cancelar are left out here because they go on the shared row below.
    for (QPushButton *b : {order, m_changeWaiter, m_moveAccount, m_release})
        side->addWidget(b);
    // The two short ones share a row, so the column fits a 768-pixel screen.
    auto *last = new QHBoxLayout;
    last->addWidget(refreshButton);
    last->addWidget(cancel);
    side->addLayout(last);
    // A picker only picks.
    for (QPushButton *b : {order, m_changeWaiter, m_moveAccount, m_release})
        b->setVisible(!picker);
    side->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(zones);
    left->addWidget(m_plan, 1);
    auto *layout = new QHBoxLayout(this);
    // The accounts' "(Disponible)" needs its width on a 1024-pixel screen.
    layout->addLayout(left, 5);
    layout->addLayout(side, 2);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"t_update"_s);
    // The timer only starts in start(), so a screen that finds no tables never polls.
    m_timer->setInterval(30 * 1000);
    connect(m_timer, &QTimer::timeout, this, &TableScreen::refresh);
}

QPushButton *TableScreen::addButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setMinimumHeight(40);
    return button;
}

void TableScreen::paint(QPushButton *button, const QColor &colour)
{
    // Each call replaces the whole style sheet; showAccounts() clears it for empty account slots.
    button->setStyleSheet(
        u"QPushButton { background: %1; color: black; font-weight: bold; padding: 2px 6px; }"_s.arg(
            colour.name()));
}

// Must run before the screen is used: it sets the button permissions, shows zone 1 and starts
// polling. It returns false on a database error as well.
bool TableScreen::start()
{
    m_table = -1;
    m_release->setEnabled(false);
    // Groups up to 5 may move accounts. release stays disabled until the first refresh() checks
    // for open accounts.
    m_moveAccount->setEnabled(m_main->USG_Act <= 5);
    try {
        if (!TableStore::anyTableExists(m_main->database())) {
            Messages::information(this, u"No hay mesas creadas"_s);
            return false;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    // Even a zone with no listed tables is shown; the existence check above covers the whole of
    // DAT_MSS.
    selectZone(1);
    m_timer->start();
    return true;
}

// Selecting a zone forgets the table chosen before and picks the first listed table of the new
// zone. If there is none, the account buttons are cleared.
void TableScreen::selectZone(int zone)
{
    m_zone = zone;
    m_plan->setZone(zone);
    m_table = -1;
    showTables();
    // Only listed tables get text in showTables(), so an empty text marks an empty slot.
    for (int i = 1; i <= TableStore::TablesPerZone; ++i) {
        if (!tableButton(i)->text().isEmpty()) {
            markSelected(i);
            return;
        }
    }
    showAccounts();
}

// Decides which account buttons may be clicked in the current mode.
bool TableScreen::enabledInMode(const QString &state) const
{
    switch (m_mode) {
    case Mode::Orders:
        return state == u"FC"_s || state == u"PR"_s;
    case Mode::PickPending:
        return state == u"PR"_s;
    case Mode::PickDestination:
        // The destination picker accepts free accounts and accounts open at a station, but not
        // pending ones.
        return state != u"PR"_s;
    }
    return false;
}

void TableScreen::showTables()
{
    QList<TableRow> tables;
    try {
        tables = TableStore::tablesOfZone(m_main->database(), m_zone);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Example: with 20 tables per zone, zone 2 holds positions 21 to 40, so position 23 lands on
    // button 3.
    const int offset = (m_zone - 1) * TableStore::TablesPerZone;
    // Every button is reset first, so a table that disappeared or was unlisted since the last pass
    // leaves no stale button.
    for (int i = 1; i <= TableStore::TablesPerZone; ++i) {
        QPushButton *button = tableButton(i);
        button->setText(QString());
        button->setVisible(false);
        button->setEnabled(true);
    }
    // Each slot restarts at 0, which is how refresh() tells an empty slot from the table it is
    // looking for.
    m_tableIds.fill(0, TableStore::TablesPerZone);
    for (const TableRow &t : tables) {
        // tableButton() returns null for positions outside this zone, and unlisted tables are
        // skipped, so neither gets an id.
        QPushButton *button = tableButton(t.position - offset);
        if (!button || !t.listed)
            continue;
        // The id is stored only for shown tables, so markSelected() never picks up the id of a
        // hidden one.
        m_tableIds[t.position - offset - 1] = t.id;
        const QString state = t.available ? u"(Disponible)"_s : u"(Pendiente)"_s;
        button->setText(t.name + u"\n"_s + state);
        button->setVisible(true);
        paint(button, t.available ? Available : InProcess);
    }
}

void TableScreen::selectTable(int index)
{
    showTables();
    markSelected(index);
}

void TableScreen::markSelected(int index)
{
    QPushButton *button = tableButton(index);
    // Empty slots and indexes out of range are ignored, so m_table keeps its previous value.
    if (!button || button->text().isEmpty())
        return;
    paint(button, Open);
    button->setEnabled(false);
    // The selected button is disabled so that clicking it again does nothing until the next
    // showTables() re-enables it.
    m_table = m_tableIds.value(index - 1);
    // The caption is the first line of the button text, without the "(Disponible)" or
    // "(Pendiente)" line.
    m_tableCaption = button->text().section(u'\n', 0, 0);
    m_accountsBox->setTitle(u"Cuentas - "_s + m_tableCaption);
    showAccounts();
}

void TableScreen::showAccounts()
{
    QList<AccountRow> accounts;
    // With no table chosen, or when the read fails, the list stays empty and every account button
    // is blanked.
    if (m_table > 0) {
        try {
            accounts = TableStore::accountsOf(m_main->database(), m_table);
        } catch (const DbError &e) {
            Messages::error(this, e.userText());
        }
    }
    for (int n = 0; n < TableStore::AccountsPerTable; ++n) {
        QPushButton *button = m_accountButtons[n];
        // Slots beyond the rows that exist are blanked and disabled, so a table with fewer rows
        // shows fewer accounts.
        if (n >= accounts.size()) {
            button->setText(QString());
            button->setEnabled(false);
            button->setStyleSheet(QString());
            continue;
        }
        const AccountRow &a = accounts[n];
        const bool free = a.state == u"FC"_s;
        const bool pending = a.state == u"PR"_s;
        const QString state = free      ? u"(Disponible)"_s
                              : pending ? u"(En Proceso)"_s
                                        : u"(Abierta)"_s;
        button->setText(a.name + u"\n"_s + state);
        button->setEnabled(enabledInMode(a.state));
        paint(button, free ? Available : pending ? InProcess : Open);
    }
}

// Runs on the timer, after any dialog or account screen closes, and from the Refrescar button.
void TableScreen::refresh()
{
    try {
        // The release button checks for open accounts across all tables, not just the chosen one,
        // and is offered only to groups up to 4.
        m_release->setEnabled(TableStore::anyAccountOpen(m_main->database()) &&
                              m_main->USG_Act <= 4);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // showTables() re-enables every button, so the selection has to be marked again. A table that
    // is no longer in m_tableIds stays unmarked and its accounts keep their last contents.
    showTables();
    // The table chosen before stays chosen while it is still on this zone.
    if (const qsizetype button = m_tableIds.indexOf(m_table); m_table > 0 && button >= 0)
        markSelected(int(button) + 1);
}

void TableScreen::openAccount(int account)
{
    // Without a chosen table there is no account to open.
    if (m_table <= 0)
        return;
    const AccountKey key{.table = m_table, .account = account};
    // A picker never claims anything: it reports the key and caption, and the dialog that opened
    // it acts on them.
    if (m_mode != Mode::Orders) {
        const QString name = m_accountButtons[account]->text().section(u'\n', 0, 0);
        emit accountPicked(key, m_tableCaption + u" - "_s + name);
        close();
        return;
    }
    // Nothing here can work an account without the invoice screen.
    if (!m_opener)
        return;
    m_accountCaption = m_accountButtons[account]->text().section(u'\n', 0, 0);
    // The account screen opens only if this call hands back a screen. The screen stays disabled
    // until that screen is destroyed, and the destroyed handler refreshes again.
    QWidget *screen = openTableAccount(m_main, this, key,
                                       u"Generar - Factura (Local) - "_s + m_tableCaption +
                                           u" - "_s + m_accountCaption,
                                       true, m_opener);
    if (screen) {
        setEnabled(false);
        connect(screen, &QObject::destroyed, this, [this] {
            setEnabled(true);
            refresh();
        });
    }
    // Refreshes even when nothing opened, so the buttons show the state the claim attempt found.
    refresh();
}

void TableScreen::releaseTable()
{
    if (m_table <= 0)
        return;
    try {
        // Applies to every account of the chosen table left TB, whichever station opened it.
        AccountStore::releaseTable(m_main->database(), m_table);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // This runs while m_table still names the table, so the table stays marked; the selection is
    // cleared only afterwards.
    refresh();
    Messages::information(this, u"Mesa Restaurada"_s);
    m_table = -1;
}

void TableScreen::sendTableOrder()
{
    if (m_table <= 0)
        return;
    try {
        const auto sent = m_main->printouts().sendWholeTable(m_table);
        // No ticket was produced, so the selection is kept for another try.
        if (sent.nothingToSend) {
            Messages::error(this, u"No puede Imprimir una Orden en Blanco."_s);
            return;
        }
        if (!sent.ok())
            Messages::warning(this, sent.problemText());
        Messages::information(this, u"Ordenes Enviadas."_s);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    } catch (const ReportError &e) {
        Messages::error(this, e.message());
        return;
    }
    // A successful send drops the selection before refreshing.
    m_table = -1;
    refresh();
}

void TableScreen::changeWaiter()
{
    // Groups below 4, and group 5, may change waiters; group 4 and those above 5 are refused.
    const int group = m_main->USG_Act;
    if (!(group < 4 || group == 5)) {
        Messages::error(this, u"No tiene autorizacion para realizar esta TAREA."_s);
        return;
    }
    openDialog(new WaiterChangeDialog(m_main));
}

void TableScreen::moveAccount()
{
    openDialog(new AccountMoveDialog(m_main));
}

void TableScreen::openDialog(QWidget *dialog)
{
    // The screen stays disabled while the dialog is open; the destroyed handler turns it back on
    // and refreshes.
    setEnabled(false);
    connect(dialog, &QObject::destroyed, this, [this] {
        setEnabled(true);
        refresh();
    });
    // The dialog is passed with no owner of its own here. The destroyed connection is the only
    // link back to this screen.
    m_main->openTied(nullptr, dialog);
}

} // namespace quendra
