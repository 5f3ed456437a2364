/*
 * Declares a security main window with two menu actions, reachable by their object names, and
 * click slots that open the user window and the log query.
 */
#pragma once

#include "frame/MainWindowBase.h"

#include <QPointer>

class QAction;

namespace quendra {

class TfrmCon_BTR;
class TfrmMan_USR;

// "Seguridad": users and the user log.
class TfrmMen_Seg : public MainWindowBase
{
    Q_OBJECT
public:
    explicit TfrmMen_Seg(QWidget *parent = nullptr);
    ~TfrmMen_Seg() override;

    QAction *Usuarios2() const { return m_users; }
    QAction *BitacoradeUsuarios1() const { return m_log; }
    TfrmMan_USR *userList() const;
    TfrmCon_BTR *logQuery() const;

public slots:
    void Usuarios2Click();
    void BitacoradeUsuarios1Click();

protected:
    void buildProgramMenus() override;

private:
    QAction *m_users = nullptr;
    QAction *m_log = nullptr;
    // Held as QPointer so that each becomes null once its window is destroyed.
    QPointer<QWidget> m_userList;
    QPointer<QWidget> m_logQuery;
};

} // namespace quendra
