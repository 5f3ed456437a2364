#pragma once

#include "frame/widgets/MaintenanceList.h"

class QPushButton;

namespace quendra {

class MainWindowBase;

// "Mantenimiento - Numero de Comprobante Fiscal": the receipt sequences, their
// creation and editing, and their deletion while none of their numbers is used.
class SequenceList : public MaintenanceList
{
    Q_OBJECT
public:
    explicit SequenceList(MainWindowBase *main, QWidget *parent = nullptr);

    QPushButton *cmdAgregar;
    QPushButton *cmdEditar;
    QPushButton *cmdEliminar;

public slots:
    void addSequence();
    void editCurrent();
    void deleteCurrent();

private:
    MainWindowBase *m_main;
};

} // namespace quendra
