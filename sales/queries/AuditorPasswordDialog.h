#pragma once

#include <QSqlDatabase>
#include <QWidget>

class QLineEdit;

namespace quendra {

// "Seguridad": the name and password of an auditor or an administrator,
// asked before a query the session's own user may not see alone. Checked as
// every authorisation is (SupervisorCheck): against the stored hashes, a wrong
// password logged under the session's user and counted towards the station's
// brake on guessing. Who authorised is logged too.
class AuditorPasswordDialog : public QWidget
{
    Q_OBJECT
public:
    AuditorPasswordDialog(const QSqlDatabase &db, int sessionUser, const QString &queryName,
                          QWidget *parent = nullptr);

    QLineEdit *txtUsuario() const { return m_user; }
    QLineEdit *txtContrasena() const { return m_password; }

    // The log entry of an authorisation of the query named `queryName`.
    static QString authorizedText(const QString &queryName, const QString &userName);

signals:
    void authorized();

public slots:
    void acceptPassword();
    void cancel();

private:
    QSqlDatabase m_db;
    int m_sessionUser;
    QString m_queryName;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
};

} // namespace quendra
