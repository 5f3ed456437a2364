/*
 * Login dialog with two tabs: a user name and password, or a master key. It checks LoginThrottle,
 * looks the user up through UserAccounts and, on success, copies the user into its public fields
 * and emits userAccepted. Enter in a field acts on key release through the event filter: the user
 * field moves focus to the password, and the secret fields submit. A failure is counted and logged
 * in one transaction. EST_Ses stays 1 until acceptUser sets 0; a close while it is 1 emits
 * cancelledWithoutLogin once.
 */
#include "LoginWindow.h"
#include "AcceptCancelRow.h"

#include "Db.h"
#include "LoginThrottle.h"
#include "Messages.h"
#include "UppercaseEdit.h"
#include "UserLog.h"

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

LoginWindow::LoginWindow(const QSqlDatabase &conexion, const QString &failedLoginText,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_conexion(conexion), m_failedLoginText(failedLoginText),
      m_station(LoginThrottle::thisStation())
{
    setObjectName(u"TfrmInc_SEG"_s);
    setWindowTitle(u"Inicio de Sesion"_s);
    // The dialog deletes itself once closed, so holders of its pointer must drop it then.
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
    // Both secret fields are masked and limited to 20 characters.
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

    // Routes the three fields' key events through eventFilter, which turns Enter into the
    // per-field release handlers.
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

static bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool field = watched == m_user || watched == m_password || watched == m_masterKey;
    const bool press = event->type() == QEvent::KeyPress;
    // Events other than key presses and releases, or from other widgets, pass through unchanged.
    if (!field || (!press && event->type() != QEvent::KeyRelease))
        return QDialog::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    if (isEnter(key)) {
        // Enter acts when released; the press must not reach the dialog's default button.
        if (press) {
            // Auto-repeated presses do not change the pending field, so a held Enter still counts
            // only from its first press.
            if (!keyEvent->isAutoRepeat())
                m_enterPressedIn = watched;
            // Every Enter press, repeats included, is swallowed here.
            return true;
        }
        // The release acts only in the field that took the press. An Enter pressed to dismiss a
        // message box and released over a field finds m_enterPressedIn null and does nothing.
        const bool pressedHere = m_enterPressedIn == watched && !keyEvent->isAutoRepeat();
        m_enterPressedIn = nullptr;
        if (!pressedHere)
            return true;
    } else if (press) {
        // Other keys: presses go to the dialog as usual, while releases fall through to the
        // handlers, which ignore all but Enter.
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_user)
        userNameKeyReleased(key);
    else if (watched == m_password)
        passwordKeyReleased(key);
    else
        masterKeyKeyReleased(key);
    // The handler may have shown a message: nothing of this window is touched after it.
    return isEnter(key);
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
    // Tab 1 is the master-key page, in the order the constructor added the tabs.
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
    const auto kind =
        byKey ? LoginThrottle::Credential::MasterKey : LoginThrottle::Credential::UserName;
    // The throttle counts by user name or by master key, never by password, so every wrong
    // password for one name adds to the same count.
    const QString credential = byKey ? m_masterKey->text() : m_user->text();
    // Checked before the lookup, so a try that must wait never reaches the secret check.
    if (throttled(kind, credential))
        return;
    std::optional<UserRow> user;
    try {
        user = byKey ? UserAccounts::byMasterKey(m_conexion, m_masterKey->text())
                     : UserAccounts::byPassword(m_conexion, m_user->text(), m_password->text());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // No row means a wrong name, password or key, all handled alike.
    if (!user) {
        recordFailure(kind, credential);
        return;
    }
    // Reached with the right secret only, so it reveals no user name.
    if (!user->enabled) {
        Messages::information(this, u"Este Usuario ha sido deshabilitado para usar el Sistema"_s);
        return;
    }
    try {
        // Only a login that also passes the enabled check resets the count.
        LoginThrottle::clear(m_conexion, m_station, kind, credential);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    acceptUser(*user);
}

bool LoginWindow::throttled(LoginThrottle::Credential kind, const QString &credential)
{
    int seconds = 0;
    try {
        seconds = LoginThrottle::secondsToWait(m_conexion, m_station, kind, credential);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return true;
    }
    if (seconds <= 0)
        return false;
    Messages::information(this, LoginThrottle::waitMessage(seconds));
    return true;
}

void LoginWindow::recordFailure(LoginThrottle::Credential kind, const QString &credential)
{
    try {
        // The failure count and its log entry are stored together or not at all.
        Transaction tx(m_conexion);
        LoginThrottle::recordFailure(m_conexion, m_station, kind, credential);
        // Logged under the user the name belongs to, if any; a key names nobody.
        const QList<int> holders = kind == LoginThrottle::Credential::UserName
                                       ? UserAccounts::holdersOfName(m_conexion, credential)
                                       : QList<int>();
        // Logs under user 0 when the name belongs to nobody or the credential is a master key.
        registrar_bitacora(m_conexion, holders.value(0, 0), m_failedLoginText);
        tx.commit();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // One message for both an unknown name and a wrong password.
    Messages::information(this, u"Nombre de Usuario Y/O Contraseña Incorrecto"_s);
}

// Sets EST_Ses to 0, the value the session tick waits for before it starts the session.
void LoginWindow::acceptUser(const UserRow &user)
{
    USG_Act = user.group;
    USN_Act = user.userName;
    IDU_Act = user.id;
    EST_Ses = 0;
    emit userAccepted();
}

// Returns to the constructor's state; with EST_Ses at 1, closing now ends the program through
// cancelledWithoutLogin.
void LoginWindow::withdrawLogin()
{
    USG_Act = 0;
    USN_Act.clear();
    IDU_Act = 0;
    EST_Ses = 1;
}

void LoginWindow::cancelLogin()
{
    close();
}

void LoginWindow::keyPressEvent(QKeyEvent *event)
{
    // QKeySequence::Cancel covers Escape, so it takes the same path as the Cancelar button.
    if (event->matches(QKeySequence::Cancel)) {
        cancelLogin();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // m_closing keeps a second accepted close from emitting the signal again.
    if (event->isAccepted() && !m_closing) {
        m_closing = true;
        if (EST_Ses == 1)
            emit cancelledWithoutLogin();
    }
}

} // namespace quendra
