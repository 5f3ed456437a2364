#pragma once

#include "LoginThrottle.h"
#include "UserAccounts.h"

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quendra {

// "Inicio de Sesion": a user name and password, or a master key. A successful
// login only fills the fields below; the main window's session timer takes over.
// Every failure is logged under failedLoginText and counted by LoginThrottle.
class LoginWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LoginWindow(const QSqlDatabase &conexion, const QString &failedLoginText,
                         QWidget *parent = nullptr);

    int IDU_Act = 0;
    int EST_Ses = 1;
    int USG_Act = 0;
    QString USN_Act;

    QTabWidget *pctDatosdeUsuarios() const { return m_pages; }
    QLineEdit *txtUsuario() const { return m_user; }
    QLineEdit *txtContrasena() const { return m_password; }
    QLineEdit *txtClaveMestra() const { return m_masterKey; }

    // Accepts a user found by other means (the launcher's hand-over).
    void acceptUser(const UserRow &user);
    // The session could not start after all: the window waits for a new try.
    void withdrawLogin();
    // The workstation the throttle counts failures for; tests set another.
    void setStation(const QString &station) { m_station = station; }

signals:
    // Closed before anybody logged in through it: the program ends.
    void cancelledWithoutLogin();
    // A user was accepted: the session starts at once, not on the next tick.
    void userAccepted();

public slots:
    void submitCredentials();
    void cancelLogin();
    void userNameKeyReleased(int key);
    void passwordKeyReleased(int key);
    void masterKeyKeyReleased(int key);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape: the same as "Cancelar". A dialog's own Escape would only hide
    // the window and leave the program with no login and no way out.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addSecretField(QWidget *page, const QString &name);
    bool throttled(LoginThrottle::Credential kind, const QString &credential);
    void recordFailure(LoginThrottle::Credential kind, const QString &credential);

    QSqlDatabase m_conexion;
    QString m_failedLoginText;
    QString m_station;
    // The field that received the Enter press whose release is pending: only
    // that release acts (a press that closed a message box lands elsewhere).
    QObject *m_enterPressedIn = nullptr;
    QTabWidget *m_pages;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_masterKey;
    bool m_closing = false;
};

} // namespace quendra
