/*
 * Wraps a database Keypad of delivery persons with a label showing the current choice and a row of
 * accept and cancel buttons. Keypad presses arrive at choose, which keeps the chosen id and shows
 * its caption. acceptChoice applies the required rule, then lets the handler set by the opener
 * decide whether the window closes. Captions are only found after load has filled the keypad.
 */
#include "DeliveryPersonKeypad.h"

#include "frame/AcceptCancelRow.h"
#include "frame/Messages.h"
#include "frame/widgets/Keypad.h"
#include "frame/widgets/WindowOpener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

Keypad::Options keypadOptions()
{
    Keypad::Options o;
    o.objectName = u"keyDelivery"_s;
    o.captionColumn = u"NDI_DVY"_s;
    o.keyColumn = u"ID_DVY"_s;
    o.flagColumn = u"APL_DVY"_s;
    // With FlagEffect::Enable, APL_DVY decides whether a person's button can be pressed.
    o.flagEffect = Keypad::FlagEffect::Enable;
    o.filler = Keypad::Filler::RepeatLast;
    o.emptyCaption = u"Delivery"_s;
    o.buttons = DeliveryPersonKeypad::ButtonsPerPage;
    o.columns = 5;
    return o;
}

} // namespace

DeliveryPersonKeypad::DeliveryPersonKeypad(const QSqlDatabase &db, const QString &objectName,
                                           bool choiceRequired, QWidget *parent)
    : QWidget(parent), m_choiceRequired(choiceRequired)
{
    setObjectName(objectName);
    setWindowTitle(u"Teclado en Pantalla - Delivery"_s);
    auto *layout = new QVBoxLayout(this);
    m_keypad = new Keypad(db, keypadOptions(), this);
    // Closing is "&Cancelar" here.
    m_keypad->cmdCerrar()->hide();
    layout->addWidget(m_keypad, 1);
    const AcceptCancelRow row =
        acceptCancelRow(this, &DeliveryPersonKeypad::acceptChoice, &DeliveryPersonKeypad::cancel);
    m_accept = row.accept;
    m_cancel = row.cancel;
    m_chosenLabel = new QLabel(this);
    m_chosenLabel->setObjectName(u"lblDelivery"_s);
    row.layout->insertWidget(0, m_chosenLabel, 1);
    layout->addLayout(row.layout);
    connect(m_keypad, &Keypad::chosen, this, &DeliveryPersonKeypad::choose);
    // Choosing key 0 at start shows "(ninguno)"; m_chosen is still 0, so the guard in choose lets
    // it through.
    choose(QVariant(0));
    resize(760, 300);
}

void DeliveryPersonKeypad::load()
{
    m_keypad->load(u"SELECT ID_DVY, NDI_DVY, APL_DVY FROM DAT_DVY ORDER BY ID_DVY"_s);
}

void DeliveryPersonKeypad::choose(const QVariant &key)
{
    const int id = key.toInt();
    // Once a person is chosen, a press yielding 0 keeps that choice; before then it only shows
    // "(ninguno)" again.
    if (id == 0 && m_chosen != 0)
        return; // an unfilled button changes nothing
    m_chosen = id;
    QString name;
    // The caption comes from the entry whose key matches; if no entry matches, the name stays
    // empty.
    for (const Keypad::Entry &entry : m_keypad->entries()) {
        if (entry.key.toInt() == id)
            name = entry.caption;
    }
    m_chosenLabel->setText(id == 0 ? u"Delivery: (ninguno)"_s : u"Delivery: "_s + name);
}

void DeliveryPersonKeypad::acceptChoice()
{
    if (m_choiceRequired && m_chosen == 0) {
        Messages::error(this, u"Tiene que especificar el Delivery"_s);
        return;
    }
    // With no handler, accepting just closes; with one, the window stays open whenever the handler
    // returns false.
    if (!m_onAccept || m_onAccept(m_chosen))
        closeWindow(this);
}

void DeliveryPersonKeypad::cancel()
{
    closeWindow(this);
}

} // namespace quendra
