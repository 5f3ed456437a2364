#include "LoginWindow.h"
#include "AcceptCancelRow.h"

#include "DbError.h"
#include "Messages.h"
#include "UppercaseEdit.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

LoginWindow::LoginWindow(const QSqlDatabase &conexion, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_conexion(conexion)
{
    setObjectName(u"TfrmInc_SEG"_s);
    setWindowTitle(u"Inicio de Sesion"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"pctDatosdeUsuarios"_s);
    m_pages->setDocumentMode(true);

    auto *userPage = new QWidget;
    userPage->setObjectName(u"tstUsuarioContrasena"_s);
    auto *userForm = new QFormLayout(userPage);
    m_user = new QLineEdit(userPage);
    m_user->setObjectName(u"txtUsuario"_s);
    m_user->setMaxLength(20);
    forceUppercase(m_user);
    userForm->addRow(u"Usuario:"_s, m_user);
    m_password = addSecretField(userPage, u"txtContrasena"_s);
    userForm->addRow(u"Contraseña:"_s, m_password);
    m_pages->addTab(userPage, u"&Usuarios"_s);

    auto *keyPage = new QWidget;
    keyPage->setObjectName(u"tstClaveMestra"_s);
    auto *keyForm = new QFormLayout(keyPage);
    m_masterKey = addSecretField(keyPage, u"txtClaveMestra"_s);
    keyForm->addRow(u"Clave Mestra:"_s, m_masterKey);
    m_pages->addTab(keyPage, u"&Clave Mestra"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(
        acceptCancelRow(this, &LoginWindow::submitCredentials, &LoginWindow::cancelLogin).layout);

    for (QLineEdit *edit : {m_user, m_password, m_masterKey})
        edit->installEventFilter(this);
    m_pages->setCurrentIndex(0);
    setFixedSize(420, 300);
    m_user->setFocus();
}

QLineEdit *LoginWindow::addSecretField(QWidget *page, const QString &name)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setMaxLength(20);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_user)
            userNameKeyReleased(key);
        else if (watched == m_password)
            passwordKeyReleased(key);
        else if (watched == m_masterKey)
            masterKeyKeyReleased(key);
    }
    if (event->type() == QEvent::KeyPress) {
        // Enter is acted on when released; keep the dialog from treating it as default.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

static bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void LoginWindow::userNameKeyReleased(int key)
{
    if (isEnter(key))
        m_password->setFocus();
}

void LoginWindow::passwordKeyReleased(int key)
{
    if (isEnter(key))
        submitCredentials();
}

void LoginWindow::masterKeyKeyReleased(int key)
{
    if (isEnter(key))
        submitCredentials();
}

void LoginWindow::submitCredentials()
{
    const bool byKey = m_pages->currentIndex() == 1;
    if (!byKey && m_user->text().isEmpty()) {
        Messages::information(this, u"Tiene que introducir un nombre de usuario"_s);
        return;
    }
    if (!byKey && m_password->text().isEmpty()) {
        Messages::error(this, u"Tiene que introducir una Contrasena"_s);
        return;
    }
    if (byKey && m_masterKey->text().isEmpty()) {
        Messages::error(this, u"Tiene que introducir una Clave Maestra"_s);
        return;
    }
    std::optional<UserRow> user;
    try {
        user = byKey ? UserAccounts::byMasterKey(m_conexion, m_masterKey->text())
                     : UserAccounts::byPassword(m_conexion, m_user->text(), m_password->text());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    if (!user) {
        Messages::information(this, u"Nombre de Usuario Y/O Contraseña Incorrecto"_s);
        return;
    }
    if (!user->enabled) {
        Messages::information(this, u"Este Usuario ha sido deshabilitado para usar el Sistema"_s);
        return;
    }
    acceptUser(*user);
}

void LoginWindow::acceptUser(const UserRow &user)
{
    USG_Act = user.group;
    USN_Act = user.userName;
    IDU_Act = user.id;
    EST_Ses = 0;
}

void LoginWindow::cancelLogin()
{
    close();
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    if (event->isAccepted() && !m_closing) {
        m_closing = true;
        if (EST_Ses == 1)
            emit cancelledWithoutLogin();
    }
}

} // namespace quendra
