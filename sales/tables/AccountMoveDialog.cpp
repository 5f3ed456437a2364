/*
 * Dialog that moves a pending table account onto another. Each side is chosen on its own
 * table-screen picker, read from the database when picked, and passed to AccountStore::move with a
 * stamp derived from its own. The dialog stays disabled while a picker is up, and an outcome
 * saying a side changed elsewhere clears that side so it is picked again.
 */
#include "AccountMoveDialog.h"

#include "TableScreen.h"
#include "frame/AcceptCancelRow.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "frame/Random.h"
#include "station/OrderStation.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Builds one side's group: a stretched read-only box for the picked caption and its Cambiar
// button, both returned through the out-pointers.
QGroupBox *accountBox(const QString &title, const QString &fieldName, const QString &buttonName,
                      QLineEdit **field, QPushButton **button, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(box);
    *field = new QLineEdit(box);
    (*field)->setObjectName(fieldName);
    (*field)->setReadOnly(true);
    (*field)->setMinimumHeight(40);
    *button = new QPushButton(u"Cambiar"_s, box);
    (*button)->setObjectName(buttonName);
    (*button)->setMinimumSize(110, 40);
    row->addWidget(*field, 1);
    row->addWidget(*button);
    return box;
}

} // namespace

AccountMoveDialog::AccountMoveDialog(OrderStation *main) : m_main(main)
{
    setObjectName(u"TfrmGen_FAC2"_s);
    setWindowTitle(u"Generacion - Opciones"_s);
    // The buttons are needed only for the connects below; the dialog keeps just the text boxes.
    QPushButton *originButton = nullptr;
    QPushButton *destinationButton = nullptr;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(accountBox(u"Cuenta Origen"_s, u"txtCuentaOrigen"_s, u"cmdCambiarOrigen"_s,
                                 &m_originText, &originButton, this));
    layout->addWidget(accountBox(u"Cuenta Destino"_s, u"txtCuentaDestino"_s, u"cmdCambiarDestino"_s,
                                 &m_destinationText, &destinationButton, this));
    const AcceptCancelRow buttons = makeAcceptCancelRow(this);
    layout->addLayout(buttons.layout);
    layout->addStretch();
    connect(originButton, &QPushButton::clicked, this, &AccountMoveDialog::pickOrigin);
    connect(destinationButton, &QPushButton::clicked, this, &AccountMoveDialog::pickDestination);
    connect(buttons.accept, &QPushButton::clicked, this, &AccountMoveDialog::acceptChanges);
    connect(buttons.cancel, &QPushButton::clicked, this, &QWidget::close);
}

void AccountMoveDialog::pickOrigin()
{
    pick(true);
}

void AccountMoveDialog::pickDestination()
{
    pick(false);
}

// The QPointer turns null once the picker is gone, so only one picker is open at a time. The
// origin picks in PickPending mode, the destination in PickDestination mode.
void AccountMoveDialog::pick(bool origin)
{
    if (m_picker)
        return;
    auto *picker = new TableScreen(m_main, origin ? TableScreen::Mode::PickPending
                                                  : TableScreen::Mode::PickDestination);
    connect(picker, &TableScreen::accountPicked, this,
            origin ? &AccountMoveDialog::setOrigin : &AccountMoveDialog::setDestination);
    m_picker = picker;
    setEnabled(false);
    // Re-enabled only when the picker object is destroyed.
    connect(picker, &QObject::destroyed, this, [this] { setEnabled(true); });
    m_main->openTied(nullptr, picker);
    // A picker that cannot start is closed at once.
    if (!picker->start())
        picker->close();
}

void AccountMoveDialog::setOrigin(const AccountKey &key, const QString &caption)
{
    // The row is read at pick time, and its change stamp is the one the stamp passed to move is
    // derived from.
    m_origin = AccountStore::read(m_main->database(), key);
    m_originText->setText(caption);
}

void AccountMoveDialog::setDestination(const AccountKey &key, const QString &caption)
{
    m_destination = AccountStore::read(m_main->database(), key);
    m_destinationText->setText(caption);
}

void AccountMoveDialog::acceptChanges()
{
    if (!m_origin || !m_destination) {
        Messages::warning(this, u"Debe seleccionar la cuenta origen y la cuenta destino."_s);
        return;
    }
    AccountStore::MoveOutcome outcome = AccountStore::MoveOutcome::Moved;
    try {
        outcome = AccountStore::move(m_main->database(), *m_origin, *m_destination,
                                     Random::changeStamp(m_origin->changeStamp),
                                     Random::changeStamp(m_destination->changeStamp));
    } catch (const DbError &e) {
        // Both choices stay, so the move can be tried again.
        Messages::error(this, e.userText());
        return;
    }
    switch (outcome) {
    case AccountStore::MoveOutcome::Moved:
        close();
        return;
    case AccountStore::MoveOutcome::OriginChanged:
        Messages::warning(this, u"La cuenta origen fue modificada en otra estacion; "
                                "seleccionela de nuevo."_s);
        // Only the origin is dropped, so it must be picked, and read, again; the destination
        // stays.
        m_origin.reset();
        m_originText->clear();
        return;
    case AccountStore::MoveOutcome::DestinationOpen:
        Messages::warning(this, u"La cuenta destino esta abierta en otra estacion."_s);
        // Both choices stay for another try.
        return;
    case AccountStore::MoveOutcome::DestinationChanged:
        Messages::warning(this, u"La cuenta destino fue modificada en otra estacion; "
                                "seleccionela de nuevo."_s);
        m_destination.reset();
        m_destinationText->clear();
        return;
    }
}

} // namespace quendra
