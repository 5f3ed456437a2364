/*
 * Declares the security main window: two menu actions exposed under their object names, and slots
 * that open the user list and the user log once each.
 */
#pragma once

#include "frame/MainWindowBase.h"

#include <QPointer>

class QAction;

namespace quendra {

class UserLogQuery;
class UserList;

// "Seguridad": users and the user log.
class SecurityMainWindow : public MainWindowBase
{
    Q_OBJECT
public:
    explicit SecurityMainWindow(QWidget *parent = nullptr);
    ~SecurityMainWindow() override;

    QAction *Usuarios2() const { return m_users; }
    QAction *BitacoradeUsuarios1() const { return m_log; }
    UserList *userList() const;
    UserLogQuery *logQuery() const;

public slots:
    void openUserList();
    void openUserLog();

protected:
    void buildProgramMenus() override;

private:
    QAction *m_users = nullptr;
    QAction *m_log = nullptr;
    // QPointer clears these when the window is destroyed, which lets the menu open it again.
    QPointer<QWidget> m_userList;
    QPointer<QWidget> m_logQuery;
};

} // namespace quendra
