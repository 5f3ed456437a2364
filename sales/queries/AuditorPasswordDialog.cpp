/*
 * Builds the security form that asks for an auditor's or administrator's name and password before
 * one named query. acceptPassword requires both fields. It hands them to SupervisorCheck limited
 * to groups up to 2, logs under the session's user who authorised, then emits authorized and
 * closes. cancel closes without emitting, so a listener learns of a refusal only from the window
 * going away.
 */
#include "AuditorPasswordDialog.h"

#include "dialogs/SupervisorCheck.h"
#include "frame/AcceptCancelRow.h"
#include "frame/DbError.h"
#include "frame/EnterMovesOn.h"
#include "frame/Messages.h"
#include "frame/UppercaseEdit.h"
#include "frame/UserLog.h"
#include "frame/widgets/WindowOpener.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Auditors (2) and administrators (1).
constexpr int HighestGroupAdmitted = 2;

} // namespace

AuditorPasswordDialog::AuditorPasswordDialog(const QSqlDatabase &db, int sessionUser,
                                             const QString &queryName, QWidget *parent)
    : QWidget(parent), m_db(db), m_sessionUser(sessionUser), m_queryName(queryName)
{
    setObjectName(u"TfrmCon_VPP"_s);
    setWindowTitle(u"Seguridad"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Para ver a esta consula introdusca:"_s, this));
    auto *form = new QFormLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(u"txtUsuario"_s);
    m_user->setMaxLength(20);
    // User names are typed in upper case.
    forceUppercase(m_user);
    form->addRow(u"Usuario:"_s, m_user);
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"txtContrasena"_s);
    m_password->setMaxLength(20);
    m_password->setEchoMode(QLineEdit::Password);
    // Enter in the user box moves to the password. Enter in the password box submits through the
    // connection below.
    enterMovesOn(m_user, m_password);
    form->addRow(u"Contraseña:"_s, m_password);
    layout->addLayout(form);
    layout->addWidget(new QLabel(u"(De un Auditor o Superior)"_s, this));
    layout->addStretch();
    // The row's accept and cancel buttons call the two slots.
    layout->addLayout(acceptCancelRow(this, &AuditorPasswordDialog::acceptPassword,
                                      &AuditorPasswordDialog::cancel)
                          .layout);
    connect(m_password, &QLineEdit::returnPressed, this, &AuditorPasswordDialog::acceptPassword);
    resize(420, 260);
}

QString AuditorPasswordDialog::authorizedText(const QString &queryName, const QString &userName)
{
    return queryName + u", autorizada por: "_s + userName;
}

void AuditorPasswordDialog::acceptPassword()
{
    // An empty name is reported before the password is looked at. Neither case reaches
    // SupervisorCheck, so nothing is logged or counted.
    if (m_user->text().isEmpty()) {
        Messages::information(this, u"Tiene que introducir un nombre de usuario"_s);
        return;
    }
    if (m_password->text().isEmpty()) {
        Messages::error(this, u"Tiene que introducir una Contrasena"_s);
        return;
    }
    const std::optional<UserRow> user =
        SupervisorCheck(this, m_db, m_sessionUser, m_queryName, HighestGroupAdmitted)
            .byPassword(m_user->text(), m_password->text());
    // A refused check only clears the password, keeping the typed name for another attempt. The
    // dialog stays open.
    if (!user) {
        m_password->clear();
        return;
    }
    try {
        // The entry joins the query name and the user, e.g. "Q, autorizada por: U".
        registrar_bitacora(m_db, m_sessionUser, authorizedText(m_queryName, user->userName));
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Emitted before closing, so a handler that runs when the dialog is destroyed already sees the
    // grant.
    emit authorized();
    closeWindow(this);
}

void AuditorPasswordDialog::cancel()
{
    closeWindow(this);
}

} // namespace quendra
