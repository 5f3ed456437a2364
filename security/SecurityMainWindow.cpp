/*
 * Main window of the security program: it builds a maintenance menu that opens the user list and a
 * queries menu that opens the user log. Each window is opened at most once at a time. QPointer
 * members hold the open windows, so a repeated click does nothing until that window is destroyed
 * and its pointer clears.
 */
#include "SecurityMainWindow.h"

#include "SecurityProgram.h"
#include "UserList.h"
#include "UserLogQuery.h"
#include "UserRules.h"
#include "frame/DbError.h"
#include "frame/Messages.h"

#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace quendra {

// All program settings come from securityProgram(), and the menus come from the buildProgramMenus
// override.
SecurityMainWindow::SecurityMainWindow(QWidget *parent) : MainWindowBase(securityProgram(), parent)
{
}

SecurityMainWindow::~SecurityMainWindow() = default;

UserList *SecurityMainWindow::userList() const
{
    // qobject_cast yields null when no list is open.
    return qobject_cast<UserList *>(m_userList);
}

UserLogQuery *SecurityMainWindow::logQuery() const
{
    return qobject_cast<UserLogQuery *>(m_logQuery);
}

void SecurityMainWindow::buildProgramMenus()
{
    QMenu *maintenance = menuBar()->addMenu(u"&Mantenimiento"_s);
    maintenance->menuAction()->setObjectName(u"Mantenimiento1"_s);
    m_users = maintenance->addAction(u"&Usuarios"_s);
    m_users->setObjectName(u"Usuarios2"_s);
    connect(m_users, &QAction::triggered, this, &SecurityMainWindow::openUserList);

    QMenu *queries = menuBar()->addMenu(u"&Consultas"_s);
    queries->menuAction()->setObjectName(u"Consultas1"_s);
    m_log = queries->addAction(u"&Bitacora de Usuarios"_s);
    m_log->setObjectName(u"BitacoradeUsuarios1"_s);
    connect(m_log, &QAction::triggered, this, &SecurityMainWindow::openUserLog);
}

void SecurityMainWindow::openUserList()
{
    if (m_userList)
        return;
    auto *list = new UserList(*this);
    m_userList = list;
    openTied(m_users, list);
}

void SecurityMainWindow::openUserLog()
{
    // The group test comes before the open-window test, so anyone outside the two groups is
    // refused on each click.
    if (USG_Act != UserRules::AdministratorGroup && USG_Act != UserRules::AuditorGroup) {
        Messages::information(
            this, u"Debe ser Administrador o Auditor para ver la Bitacora de Usuarios"_s);
        return;
    }
    if (m_logQuery)
        return;
    auto *query = new UserLogQuery(*this);
    m_logQuery = query;
    openTied(m_log, query);
}

} // namespace quendra
