/*
 * Security main window whose menus open a user maintenance window and a user log query. Each
 * opened window is held in a QPointer, so its menu item opens one instance until that window is
 * destroyed and the pointer clears. The log query also requires the acting group to be
 * administrator or auditor.
 */
#include "TfrmMen_Seg.h"

#include "SecurityProgram.h"
#include "TfrmCon_BTR.h"
#include "TfrmMan_USR.h"
#include "UserRules.h"
#include "frame/DbError.h"
#include "frame/Messages.h"

#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace quendra {

TfrmMen_Seg::TfrmMen_Seg(QWidget *parent) : MainWindowBase(securityProgram(), parent) {}

TfrmMen_Seg::~TfrmMen_Seg() = default;

TfrmMan_USR *TfrmMen_Seg::userList() const
{
    // Null when no maintenance window is open, since qobject_cast passes null through.
    return qobject_cast<TfrmMan_USR *>(m_userList);
}

TfrmCon_BTR *TfrmMen_Seg::logQuery() const
{
    return qobject_cast<TfrmCon_BTR *>(m_logQuery);
}

void TfrmMen_Seg::buildProgramMenus()
{
    QMenu *maintenance = menuBar()->addMenu(u"&Mantenimiento"_s);
    maintenance->menuAction()->setObjectName(u"Mantenimiento1"_s);
    m_users = maintenance->addAction(u"&Usuarios"_s);
    m_users->setObjectName(u"Usuarios2"_s);
    connect(m_users, &QAction::triggered, this, &TfrmMen_Seg::Usuarios2Click);

    QMenu *queries = menuBar()->addMenu(u"&Consultas"_s);
    queries->menuAction()->setObjectName(u"Consultas1"_s);
    m_log = queries->addAction(u"&Bitacora de Usuarios"_s);
    m_log->setObjectName(u"BitacoradeUsuarios1"_s);
    connect(m_log, &QAction::triggered, this, &TfrmMen_Seg::BitacoradeUsuarios1Click);
}

void TfrmMen_Seg::Usuarios2Click()
{
    // A click while the window exists does nothing, so openTied is reached only for a new window.
    if (m_userList)
        return;
    auto *list = new TfrmMan_USR(*this);
    m_userList = list;
    openTied(m_users, list);
}

void TfrmMen_Seg::BitacoradeUsuarios1Click()
{
    // The group is tested first, so a refused user gets the message even while a query is open.
    if (USG_Act != UserRules::AdministratorGroup && USG_Act != UserRules::AuditorGroup) {
        Messages::information(
            this, u"Debe ser Administrador o Auditor para ver la Bitacora de Usuarios"_s);
        return;
    }
    if (m_logQuery)
        return;
    auto *query = new TfrmCon_BTR(*this);
    m_logQuery = query;
    openTied(m_log, query);
}

} // namespace quendra
