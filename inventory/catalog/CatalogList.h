#pragma once

#include "frame/widgets/MaintenanceList.h"

class QPushButton;

namespace quendra {

class MainWindowBase;

// "Mantenimiento - Catalogo de Productos": every classification; "&Actualizar"
// opens the classification editor over the list.
class CatalogList : public MaintenanceList
{
    Q_OBJECT
public:
    explicit CatalogList(MainWindowBase *main, QWidget *parent = nullptr);

    QPushButton *cmdActualizar() const { return m_update; }

public slots:
    void editCurrent();

private:
    MainWindowBase *m_main;
    QPushButton *m_update;
};

} // namespace quendra
