#pragma once

#include "UserAccounts.h"

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quendra {

// "Inicio de Sesion": a user name and password, or a master key. A successful
// login only fills the fields below; the main window's session timer takes over.
class LoginWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LoginWindow(const QSqlDatabase &conexion, QWidget *parent = nullptr);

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

signals:
    // Closed before anybody logged in through it: the program ends.
    void cancelledWithoutLogin();

public slots:
    void submitCredentials();
    void cancelLogin();
    void userNameKeyReleased(int key);
    void passwordKeyReleased(int key);
    void masterKeyKeyReleased(int key);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addSecretField(QWidget *page, const QString &name);

    QSqlDatabase m_conexion;
    QTabWidget *m_pages;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_masterKey;
    bool m_closing = false;
};

} // namespace quendra
