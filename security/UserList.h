#pragma once

#include "UserRules.h"
#include "frame/widgets/MaintenanceList.h"

#include <optional>

namespace quendra {

class MainWindowBase;

// "Mantenimiento - Usuarios": the user list. Passwords are never shown.
class UserList : public MaintenanceList
{
    Q_OBJECT
public:
    explicit UserList(MainWindowBase &main, QWidget *parent = nullptr);

    QPushButton *cmdAgregar() const { return m_add; }
    QPushButton *cmdEditar() const { return m_edit; }
    QPushButton *cmdEliminar() const { return m_delete; }

public slots:
    void addNew();
    void editCurrent();
    void deleteCurrent();

private:
    // A new user when no target is given.
    void openUserEditor(const UserRules &rules, std::optional<int> target);

    MainWindowBase &m_main;
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_delete;
};

} // namespace quendra
