/*
 * Lets a supervisor unlock a table account with a master key, typed or tapped on the pad. The key
 * is checked through SupervisorCheck. In one transaction, the account row's EDI_FAC and EDI2_FAC
 * flags are cleared, a new change stamp is written, and a log entry is made under the supervisor's
 * id. The update only matches the stamp the order screen holds, so an account saved elsewhere is
 * not unlocked and the dialog rejects. On success the written stamp is kept for newChangeStamp and
 * the dialog accepts.
 */
#include "UnlockDialog.h"

#include "SupervisorCheck.h"
#include "SupervisorNotes.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "frame/Random.h"
#include "frame/UserLog.h"
#include "keypad/TouchButton.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// This text names the request in the log entry of a wrong key.
const QString Purpose = u"Desbloqueo de Factura Local"_s;

} // namespace

UnlockDialog::UnlockDialog(const OrderEntryContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(u"TfrmMan_DQFAC2"_s);
    setWindowTitle(u"Desbloqueo"_s);
    auto *layout = new QVBoxLayout(this);
    QLabel *request = addSupervisorNotes(layout, this, u"Para desbloquear introdusca:"_s);
    m_key = new QLineEdit(this);
    request->setBuddy(m_key);
    m_key->setObjectName(u"txtClave"_s);
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setMaxLength(20);
    layout->addWidget(m_key);
    connect(m_key, &QLineEdit::returnPressed, this, &UnlockDialog::acceptKey);

    auto *pad = new QGridLayout;
    // Placed row by row in threes: 7 8 9, 4 5 6, 1 2 3, then 0 and 00 in row 3, columns 0 and 1,
    // leaving column 2 of that row for "&Borrar".
    const QStringList keys = {u"7"_s, u"8"_s, u"9"_s, u"4"_s, u"5"_s, u"6"_s,
                              u"1"_s, u"2"_s, u"3"_s, u"0"_s, u"00"_s};
    for (int i = 0; i < keys.size(); ++i) {
        const QString digits = keys[i];
        QPushButton *b = bigButton(u"cmd"_s + digits, digits, this);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // No pad button becomes the default on focus, so Enter does not press a digit.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, digits] { typeDigits(digits); });
        pad->addWidget(b, i / 3, i % 3);
    }
    QPushButton *erase = bigButton(u"cmdBorrar"_s, u"&Borrar"_s, this);
    erase->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    erase->setAutoDefault(false);
    connect(erase, &QPushButton::clicked, this, &UnlockDialog::deleteLast);
    pad->addWidget(erase, 3, 2);
    layout->addLayout(pad, 1);

    auto *row = new QHBoxLayout;
    QPushButton *accept = bigButton(u"cmdAceptar"_s, u"&Aceptar"_s, this);
    QPushButton *close = bigButton(u"cmdCerrar"_s, u"&Cerrar"_s, this);
    accept->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(accept, &QPushButton::clicked, this, &UnlockDialog::acceptKey);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addStretch();
    row->addWidget(accept);
    row->addWidget(close);
    layout->addLayout(row);
    resize(420, 560);
}

QString UnlockDialog::logText(Money accountTotal)
{
    return u"Desbloqueo de Factura Local de Valor: RD$ "_s + accountTotal.toDisplayString();
}

void UnlockDialog::typeDigits(const QString &digits)
{
    m_key->insert(digits);
}

void UnlockDialog::deleteLast()
{
    m_key->backspace();
}

void UnlockDialog::acceptKey()
{
    // An empty key is ignored, with no message and no counted failure.
    if (m_key->text().isEmpty())
        return;
    SupervisorCheck check(this, m_context.db, m_context.userId, Purpose);
    const std::optional<UserRow> supervisor = check.byMasterKey(m_key->text());
    // The key is cleared whatever the outcome, so a refused key must be typed again.
    m_key->clear();
    if (!supervisor)
        return;
    // The new stamp is computed once, so the value written is the value reported on success.
    const int stamp = Random::changeStamp(m_context.accountStamp);
    try {
        Transaction transaction(m_context.db);
        // The COD_EDM match makes this a claim: if the account was saved elsewhere since its stamp
        // was read, or is gone, no row changes and the unlock is refused.
        if (runAffected(m_context.db,
                        u"UPDATE DAT_FAC2 SET EDI_FAC = 0, EDI2_FAC = 0, COD_EDM = ? "
                        "WHERE ID_FAC2 = ? AND COD_EDM = ?"_s,
                        {stamp, m_context.accountRowId, m_context.accountStamp}) != 1) {
            Messages::error(this, u"La cuenta fue modificada en otra estacion; no se "
                                  "desbloqueo."_s);
            // Rejecting leaves newChangeStamp empty.
            reject();
            return;
        }
        // The log records the supervisor, not the user at the order, together with the account
        // total.
        registrar_bitacora(m_context.db, supervisor->id, logText(m_context.accountTotal));
        transaction.commit();
    } catch (const DbError &e) {
        // On a database error the dialog stays open with the key cleared, so the supervisor can
        // try again.
        Messages::error(this, e.userText());
        return;
    }
    m_newStamp = stamp;
    accept();
}

} // namespace quendra
