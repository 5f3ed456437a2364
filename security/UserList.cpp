/*
 * User maintenance list over DAT_USR joined to group names, with add, edit and delete buttons.
 * Each action reads the acting user's IDU_Act and USG_Act from the main window. UserRules decides
 * what a creation or an edit may change, and deleteCurrent allows only administrators. Editors are
 * built here and passed to openEditor only once they have fully started.
 */
#include "UserList.h"

#include "UserEditor.h"
#include "UserRules.h"
#include "UserStore.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The system cannot be left without the administrator every installation starts with.
const QString GeneralAdministratorStays =
    u"El Administrador General del Sistema no se puede eliminar"_s;

// The LEFT JOIN keeps users whose group has no USR_USG row. COD_USG and USN_USR are selected but
// not listed as columns; editCurrent and deleteCurrent read them through currentValue.
MaintenanceList::Options listOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_USR"_s;
    o.caption = u"Mantenimiento - Usuarios"_s;
    o.selectSql = u"SELECT DAT_USR.ID_USR, DAT_USR.NMR_USR, USR_USG.NOM_USG AS USG_USR, "
                  u"DAT_USR.CDL_USR, DAT_USR.TL1_USR, DAT_USR.TL2_USR, DAT_USR.CEL_USR, "
                  u"DAT_USR.EML_USR, DAT_USR.OBS_USR, DAT_USR.COD_USG, DAT_USR.USN_USR "
                  u"FROM DAT_USR LEFT JOIN USR_USG ON USR_USG.ID_USG = DAT_USR.COD_USG "
                  u"ORDER BY DAT_USR.ID_USR"_s;
    o.keyColumn = u"ID_USR"_s;
    o.columns = {{u"ID_USR"_s, u"ID#"_s},           {u"NMR_USR"_s, u"Nombre Completo"_s},
                 {u"USG_USR"_s, u"Grupo"_s},        {u"CDL_USR"_s, u"Cedula"_s},
                 {u"TL1_USR"_s, u"Telefono1"_s},    {u"TL2_USR"_s, u"Telefono2"_s},
                 {u"CEL_USR"_s, u"Celular"_s},      {u"EML_USR"_s, u"E-mail"_s},
                 {u"OBS_USR"_s, u"Observaciones"_s}};
    o.searchName = u"TfrmBus_USR"_s;
    o.searchCaption = u"Buscar - Usuario"_s;
    o.searchLabel = u"ID. Usuario:"_s;
    return o;
}

} // namespace

UserList::UserList(MainWindowBase &main, QWidget *parent)
    : MaintenanceList(main.database(), listOptions(), parent), m_main(main)
{
    m_add = addActionButton(u"cmdAgregar"_s, u"&Agregar"_s, 251);
    m_edit = addActionButton(u"cmdEditar"_s, u"&Editar"_s, 170);
    m_delete = addActionButton(u"cmdEliminar"_s, u"E&liminar"_s, 89);
    connect(m_add, &QPushButton::clicked, this, &UserList::addNew);
    connect(m_edit, &QPushButton::clicked, this, &UserList::editCurrent);
    connect(m_delete, &QPushButton::clicked, this, &UserList::deleteCurrent);
}

void UserList::addNew()
{
    // No target means a new user, with rules taken from the acting group.
    openUserEditor(UserRules::forCreation(m_main.USG_Act), std::nullopt);
}

void UserList::editCurrent()
{
    // With no rows there is no current key to read.
    if (rowCount() == 0) {
        Messages::information(this, u"No hay Usuarios para EDITAR"_s);
        return;
    }
    const int target = currentKey().toInt();
    // The acting user, the acting group, the target and the target's group are all passed, so the
    // decision can depend on who edits whom. No rules means a refusal, with the reason to show.
    const UserEditDecision decision = UserRules::forEditing(m_main.IDU_Act, m_main.USG_Act, target,
                                                            currentValue(u"COD_USG"_s).toInt());
    if (!decision.rules) {
        Messages::information(this, decision.refusal);
        return;
    }
    openUserEditor(*decision.rules, target);
}

// The editor stays owned by a unique_ptr until openEditor takes it, so a throw or a failed
// startEdit frees it. When startEdit fails, the list is refreshed and nothing opens.
void UserList::openUserEditor(const UserRules &rules, std::optional<int> target)
{
    std::unique_ptr<UserEditor> editor;
    try {
        editor = std::make_unique<UserEditor>(database(), rules);
        editor->setActingUser(m_main.IDU_Act);
        if (!target) {
            editor->setWindowTitle(u"Usuarios - Creacion"_s);
            editor->startNew(UserEditor::newUserValues(rules));
        } else {
            editor->setWindowTitle(u"Usuarios - Edicion"_s);
            if (!editor->startEdit(*target)) {
                refresh();
                return;
            }
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    openEditor(editor.release());
}

// Checks run in this order: empty list, administrator group, the general administrator, then
// stored log entries before the confirmation. deleteUser can still report the log or general
// administrator case itself, which gets the same message, while Deleted and Gone need only the
// refresh. A DbError returns without refreshing.
void UserList::deleteCurrent()
{
    if (rowCount() == 0) {
        Messages::information(this, u"No hay Usuarios para ELIMINAR"_s);
        return;
    }
    if (m_main.USG_Act != UserRules::AdministratorGroup) {
        Messages::error(
            this,
            u"Tiene que pertenecer al Grupo de Administradores para poder eleminar a un Usuario"_s);
        return;
    }
    const QString hasLog =
        u"Este Usuario no se puede eliminar, porque\r\ntiene Acciones Registradas."_s;
    const int target = currentKey().toInt();
    // Checked before any query, so this user is refused without touching the database.
    if (target == UserRules::GeneralAdministrator) {
        Messages::error(this, GeneralAdministratorStays);
        return;
    }
    // The name is shown in the confirmation and is also passed to deleteUser.
    const QString userName = currentValue(u"USN_USR"_s).toString();
    try {
        if (UserStore::hasLogEntries(database(), target)) {
            Messages::error(this, hasLog);
            return;
        }
        if (!Messages::confirm(this,
                               u"Esta seguro que quiere eleminar este Usuario?\r\n"_s + userName))
            return;
        switch (UserStore::deleteUser(database(), target, userName, m_main.IDU_Act)) {
        case UserStore::Deletion::HasLogEntries:
            Messages::error(this, hasLog);
            break;
        case UserStore::Deletion::GeneralAdministrator:
            Messages::error(this, GeneralAdministratorStays);
            break;
        case UserStore::Deletion::Deleted:
        case UserStore::Deletion::Gone:
            break;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    refresh();
}

} // namespace quendra
