#pragma once

#include "adjustments/AdjustmentStore.h"
#include "frame/widgets/MaintenanceList.h"

#include <QPointer>

class QPushButton;

namespace quendra {

class MainWindowBase;

// "Mantenimiento - Ajuste de Cuadre de Efectivo" / "... de Turno": the stored
// adjustments of one kind, to edit or delete. An editor opened from the list
// disables it until it closes.
class AdjustmentList : public MaintenanceList
{
    Q_OBJECT
public:
    AdjustmentList(MainWindowBase &main, AdjustmentStore::Kind kind, QWidget *parent = nullptr);

    QPushButton *cmdEditar() const { return m_edit; }
    QPushButton *cmdEliminar() const { return m_delete; }
    QWidget *editorWindow() const { return m_editor; }

public slots:
    void editCurrent();
    void deleteCurrent();

private:
    void editorClosed();

    MainWindowBase &m_main;
    AdjustmentStore::Kind m_kind;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPointer<QWidget> m_editor;
};

} // namespace quendra
