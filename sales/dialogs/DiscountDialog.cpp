/*
 * Builds a dialog where a new discount percentage is typed together with a supervisor's user name
 * and password, and lets the rate through only after a chain of checks in acceptChanges. The typed
 * percentage is parsed and tried against a copy of the order's totals, so a discount that would
 * make the total negative is refused. Next the name and password are checked against a supervisor,
 * and the action is logged under Purpose. Only after that log entry is written is the rate kept in
 * m_authorised and the dialog accepted, so every other way out leaves authorisedDiscount empty.
 */
#include "DiscountDialog.h"

#include "SupervisorCheck.h"
#include "SupervisorNotes.h"
#include "frame/AcceptCancelRow.h"
#include "frame/DbError.h"
#include "frame/EnterMovesOn.h"
#include "frame/Messages.h"
#include "frame/UppercaseEdit.h"
#include "frame/UserLog.h"
#include "invoicing/AmountInput.h"
#include "keypad/OrderScreenRules.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// One text serves both as the purpose given to the supervisor check and as the entry written to
// the log, so the two always match.
const QString Purpose = u"Modificacion de Descuento"_s;

QString shownRate(invoicing::Rate rate)
{
    // The rate's units go through Money's display formatting, so the percentage is shown with the
    // same digits and separators as amounts.
    return Money::fromUnits(rate.units()).toDisplayString();
}

} // namespace

DiscountDialog::DiscountDialog(const OrderEntryContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    // The object name comes from the rules of the order's screen, so each screen gives this dialog
    // its own name.
    setObjectName(OrderScreenRules::of(context.screen).discountName());
    setWindowTitle(u"Modificacion Descuento"_s);
    auto *layout = new QVBoxLayout(this);
    QLabel *request = addSupervisorNotes(layout, this, u"Para modf. el descuento introdusca:"_s);
    auto *form = new QFormLayout;
    // The field is prefilled with the order's current discount, so accepting without editing asks
    // authorisation for the same rate.
    m_discount = new QLineEdit(shownRate(context.totals.discountPercent), this);
    m_discount->setObjectName(u"txtDescuento"_s);
    m_user = new QLineEdit(this);
    m_user->setObjectName(u"txtUsuario"_s);
    m_user->setMaxLength(20);
    forceUppercase(m_user);
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"txtContrasena"_s);
    m_password->setMaxLength(20);
    m_password->setEchoMode(QLineEdit::Password);
    request->setBuddy(m_user);
    enterMovesOn(m_user, m_password);
    form->addRow(u"Desc. %:"_s, m_discount);
    form->addRow(u"Usuario:"_s, m_user);
    form->addRow(u"Contraseña:"_s, m_password);
    layout->addLayout(form);
    const AcceptCancelRow buttons = makeAcceptCancelRow(this);
    buttons.accept->setDefault(true);
    connect(buttons.accept, &QPushButton::clicked, this, &DiscountDialog::acceptChanges);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons.layout);
    resize(460, 300);
}

void DiscountDialog::acceptChanges()
{
    QString error;
    const std::optional<invoicing::Rate> discount =
        invoicing::AmountInput::percentage(m_discount->text(), QLocale(), &error);
    if (!discount) {
        Messages::warning(this, error);
        return;
    }
    // Only a copy of the order's totals gets the new discount; m_context.totals itself is never
    // changed here.
    invoicing::TotalsInput figures = m_context.totals;
    figures.discountPercent = *discount;
    if (invoicing::computeTotals(figures).total < Money()) {
        Messages::warning(this, u"Con ese descuento el total de la factura quedaria negativo."_s);
        return;
    }
    // The name is trimmed, so a name of only spaces counts as empty; the password is not trimmed,
    // so spaces in it are kept.
    if (m_user->text().trimmed().isEmpty()) {
        Messages::information(this, u"Tiene que introducir un nombre de usuario"_s);
        return;
    }
    if (m_password->text().isEmpty()) {
        Messages::error(this, u"Tiene que introducir una Contrasena"_s);
        return;
    }
    SupervisorCheck check(this, m_context.db, m_context.userId, Purpose);
    const std::optional<UserRow> supervisor = check.byPassword(m_user->text(), m_password->text());
    // When no supervisor matched, the dialog stays open with the fields as typed and nothing
    // authorised.
    if (!supervisor)
        return;
    try {
        // The log is written before m_authorised is set; on a DbError the message is shown, the
        // dialog stays open and no discount is authorised.
        registrar_bitacora(m_context.db, supervisor->id, Purpose);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_authorised = *discount;
    accept();
}

} // namespace quendra
