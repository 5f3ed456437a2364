#pragma once

#include "frame/widgets/MaintenanceList.h"

class QPushButton;

namespace quendra {

class MainWindowBase;

// "Mantenimiento - Deliverys": the delivery persons, each edited in its own
// dialog; one that invoices name cannot be deleted.
class DeliveryList : public MaintenanceList
{
    Q_OBJECT
public:
    explicit DeliveryList(MainWindowBase *main, QWidget *parent = nullptr);

    QPushButton *cmdAgregar;
    QPushButton *cmdActualizar;
    QPushButton *cmdEliminar;

public slots:
    void addNew();
    // The current delivery person in the dialog, or a new one when there is none.
    void editCurrent();
    void deleteCurrent();

private:
    MainWindowBase *m_main;
};

} // namespace quendra
