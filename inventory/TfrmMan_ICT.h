/*
 * Declares the list of stored shift counts: a MaintenanceList with edit and delete buttons that
 * keeps a pointer to the count window it opened.
 */
#pragma once

#include "frame/widgets/MaintenanceList.h"

#include <QPointer>

class QPushButton;

namespace quendra {

class MainWindowBase;
class TfrmMan_ICT2;

// "Mantenimiento - Cuadre de Turno": every stored count, to edit or delete.
class TfrmMan_ICT : public MaintenanceList
{
    Q_OBJECT
public:
    explicit TfrmMan_ICT(MainWindowBase *main, QWidget *parent = nullptr);

    QPushButton *cmdEditar() const { return m_edit; }
    QPushButton *cmdEliminar() const { return m_delete; }
    TfrmMan_ICT2 *countWindow() const { return m_countWindow; }

public slots:
    void cmdEditarClick();
    void cmdEliminarClick();

private:
    void countWindowClosed();

    MainWindowBase *m_main;
    QPushButton *m_edit;
    QPushButton *m_delete;
    // A QPointer, so it reads null once the count window is destroyed and is never left dangling.
    QPointer<TfrmMan_ICT2> m_countWindow;
};

} // namespace quendra
