/*
 * Declares the maintenance list of shift counts, with its edit and delete buttons and the count
 * window it opened.
 */
#pragma once

#include "frame/widgets/MaintenanceList.h"

#include <QPointer>

class QPushButton;

namespace quendra {

class MainWindowBase;
class CountEditor;

// "Mantenimiento - Cuadre de Turno": every stored count, to edit or delete.
class CountList : public MaintenanceList
{
    Q_OBJECT
public:
    explicit CountList(MainWindowBase *main, QWidget *parent = nullptr);

    QPushButton *cmdEditar() const { return m_edit; }
    QPushButton *cmdEliminar() const { return m_delete; }
    CountEditor *countWindow() const { return m_countWindow; }

public slots:
    void editCurrent();
    void deleteCurrent();

private:
    void countWindowClosed();

    MainWindowBase *m_main;
    QPushButton *m_edit;
    QPushButton *m_delete;
    // A QPointer, so it turns null once that window is destroyed.
    QPointer<CountEditor> m_countWindow;
};

} // namespace quendra
