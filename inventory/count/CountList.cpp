/*
 * Lists every stored shift count with its date and shift name, and lets the user edit or delete
 * the selected one. Editing opens one CountEditor and disables the list until that window signals
 * closed, then the list is reloaded. Deleting asks for confirmation and removes the count with its
 * lines through CountStore.
 */
#include "count/CountList.h"

#include "count/CountEditor.h"
#include "count/CountStore.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"

#include <QAction>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
MaintenanceList::Options listOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_ICT"_s;
    o.caption = u"Mantenimiento - Cuadre de Turno"_s;
    o.gridName = u"grdNotasdePedido"_s;
    // The LEFT JOIN keeps counts whose shift row is gone, showing an empty Turno.
    o.selectSql =
        u"SELECT DAT_ICT.ID_ICT, DAT_ICT.FCH_ICT, DAT_TRN.NOM_TRN AS TRN_ICT,"
        " DAT_ICT.EST_ICT FROM DAT_ICT LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_ICT.COD_TRN"
        " ORDER BY DAT_ICT.ID_ICT"_s;
    // currentKey reads this column, so edit and delete act on the ID_ICT of the selected row.
    o.keyColumn = u"ID_ICT"_s;
    o.columns = {{u"ID_ICT"_s, u"ID#"_s}, {u"FCH_ICT"_s, u"Fecha"_s}, {u"TRN_ICT"_s, u"Turno"_s}};
    return o;
}
} // namespace

CountList::CountList(MainWindowBase *main, QWidget *parent)
    : MaintenanceList(main->database(), listOptions(), parent), m_main(main)
{
    // The count list has only its two buttons under the grid.
    for (const QString &name :
         {u"cmdPrimero"_s, u"cmdAnterior"_s, u"cmdSiguiente"_s, u"cmdUltimo"_s}) {
        if (auto *button = findChild<QPushButton *>(name))
            button->hide();
    }
    searchEntry()->setVisible(false);
    m_edit = addActionButton(u"cmdEditar"_s, u"&Editar"_s, 170);
    m_delete = addActionButton(u"cmdEliminar"_s, u"E&liminar"_s, 89);
    connect(m_edit, &QPushButton::clicked, this, &CountList::editCurrent);
    connect(m_delete, &QPushButton::clicked, this, &CountList::deleteCurrent);
}

void CountList::editCurrent()
{
    // While a count window is tracked, edit and delete do nothing.
    if (m_countWindow)
        return;
    if (rowCount() == 0 || currentRow() < 0) {
        Messages::error(this, u"No hay Cuadres de Turno para EDITAR"_s);
        return;
    }
    CountEditor *window = CountEditor::editCount(m_main, currentKey().toInt());
    // nullptr means the count is no longer stored, and the refresh drops it from the grid.
    if (!window) {
        refresh();
        return;
    }
    m_countWindow = window;
    // The list stays disabled until the window's closed signal, whether the count was saved or
    // not.
    setEnabled(false);
    connect(window, &CountEditor::closed, this, &CountList::countWindowClosed);
    openTiedWindow(this, nullptr, window);
}

void CountList::countWindowClosed()
{
    setEnabled(true);
    refresh();
}

void CountList::deleteCurrent()
{
    if (m_countWindow)
        return;
    if (rowCount() == 0 || currentRow() < 0) {
        Messages::error(this, u"No hay Cuadres de Turno para ELIMINAR"_s);
        return;
    }
    if (!Messages::confirm(this, u"Esta seguro que quiere eleminar este Cuadre de Turno?"_s))
        return;
    try {
        CountStore::remove(m_main->database(), currentKey().toInt(), m_main->IDU_Act);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    // Refreshed whether the deletion succeeded or failed.
    refresh();
}

} // namespace quendra
