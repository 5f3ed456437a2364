/*
 * A window for handing a pending table account to another waiter. The constructor builds the
 * waiter grid and three read-only fields, then fills the grid from the user table. The chosen
 * account comes from a separate table screen through setAccount, and the new waiter comes from the
 * grid row selected when takeWaiterFromGrid runs. acceptChanges needs both and writes the change
 * through AccountStore before closing.
 */
#include "WaiterChangeDialog.h"

#include "TableScreen.h"
#include "frame/AcceptCancelRow.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "station/OrderStation.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

WaiterChangeDialog::WaiterChangeDialog(OrderStation *main) : m_main(main)
{
    setObjectName(u"Tfrm_CAMBIO_CAMARERO"_s);
    setWindowTitle(u"Cambio de Camarero en Mesas"_s);

    m_waiters = new QTableWidget(0, 2, this);
    m_waiters->setObjectName(u"grdCamareros"_s);
    m_waiters->setHorizontalHeaderLabels({u"ID"_s, u"Camarero"_s});
    m_waiters->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_waiters->setSelectionMode(QAbstractItemView::SingleSelection);
    m_waiters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_waiters->horizontalHeader()->setStretchLastSection(true);
    m_waiters->verticalHeader()->setDefaultSectionSize(40);

    // Every field is read-only, so its text can only come from the picker or the grid, and it
    // always matches m_key and m_newWaiterId.
    auto field = [this](const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setMinimumHeight(40);
        return edit;
    };
    m_account = field(u"txtMesaCuenta"_s);
    m_currentWaiter = field(u"txtCamareroActual"_s);
    m_newWaiter = field(u"txtCamareroNuevo"_s);
    auto *pickButton = new QPushButton(u"Seleccionar Mesa y Cuenta"_s, this);
    pickButton->setObjectName(u"cmdMesaCuenta"_s);
    auto *takeButton = new QPushButton(u"Seleccionar Camarero"_s, this);
    takeButton->setObjectName(u"cmdCamarero"_s);
    for (QPushButton *b : {pickButton, takeButton})
        b->setMinimumHeight(44);

    auto *form = new QFormLayout;
    form->addRow(u"Mesa y Cuenta:"_s, m_account);
    form->addRow(QString(), pickButton);
    form->addRow(u"Camarero Actual:"_s, m_currentWaiter);
    form->addRow(u"Camarero Nuevo:"_s, m_newWaiter);
    form->addRow(QString(), takeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_waiters, 1);
    layout->addLayout(form);
    const AcceptCancelRow buttons = makeAcceptCancelRow(this);
    layout->addLayout(buttons.layout);

    connect(pickButton, &QPushButton::clicked, this, &WaiterChangeDialog::pickAccount);
    connect(takeButton, &QPushButton::clicked, this, &WaiterChangeDialog::takeWaiterFromGrid);
    connect(buttons.accept, &QPushButton::clicked, this, &WaiterChangeDialog::acceptChanges);
    connect(buttons.cancel, &QPushButton::clicked, this, &QWidget::close);
    // Runs last, after the grid and the fields exist. A database error appears as a message, and
    // the window still opens with an empty or partly filled grid.
    loadWaiters();
}

// Appends one row per user, ordered by name. Column 0 holds the id as text, and takeWaiterFromGrid
// later parses it back.
void WaiterChangeDialog::loadWaiters()
{
    try {
        QSqlQuery q =
            run(m_main->database(), u"SELECT ID_USR, NMR_USR FROM DAT_USR WHERE COD_USG >= 5 AND "
                                    "EST_USR = 1 ORDER BY NMR_USR"_s);
        while (q.next()) {
            const int row = m_waiters->rowCount();
            m_waiters->insertRow(row);
            m_waiters->setItem(row, 0, new QTableWidgetItem(q.value(0).toString()));
            m_waiters->setItem(row, 1, new QTableWidgetItem(q.value(1).toString()));
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

void WaiterChangeDialog::pickAccount()
{
    // m_picker is a QPointer, so it becomes null once the picker widget is destroyed. Until then,
    // a second click does not open another picker.
    if (m_picker)
        return;
    auto *picker = new TableScreen(m_main, TableScreen::Mode::PickPending);
    connect(picker, &TableScreen::accountPicked, this, &WaiterChangeDialog::setAccount);
    m_picker = picker;
    // The window stays disabled while the picker is alive. The destroyed connection re-enables it
    // however the picker ends.
    setEnabled(false);
    connect(picker, &QObject::destroyed, this, [this] { setEnabled(true); });
    m_main->openTied(nullptr, picker);
    if (!picker->start())
        picker->close();
}

void WaiterChangeDialog::setAccount(const AccountKey &key, const QString &caption)
{
    // The account is read again by key. If it no longer exists, the previous selection and fields
    // are left unchanged.
    const std::optional<AccountRow> row = AccountStore::read(m_main->database(), key);
    if (!row)
        return;
    m_key = key;
    m_account->setText(caption);
    m_currentWaiter->setText(AccountStore::waiterName(m_main->database(), row->waiter));
}

void WaiterChangeDialog::takeWaiterFromGrid()
{
    const int row = m_waiters->currentRow();
    if (row < 0)
        return;
    // If the id text does not parse as a number, toInt gives 0, which acceptChanges treats the
    // same as no waiter chosen.
    m_newWaiterId = m_waiters->item(row, 0)->text().toInt();
    m_newWaiter->setText(m_waiters->item(row, 1)->text());
}

void WaiterChangeDialog::acceptChanges()
{
    // Both an account key and a non-zero waiter id are required. A DbError from the change keeps
    // the window open, so the user can try again.
    if (m_newWaiterId == 0 || !m_key) {
        Messages::error(this, u"Debe Seleccionar un Camarero para poder efectuar el cambio."_s);
        return;
    }
    try {
        AccountStore::changeWaiter(m_main->database(), *m_key, m_newWaiterId);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    close();
}

} // namespace quendra
