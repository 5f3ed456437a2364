/*
 * Lists stored cash or shift adjustments on top of MaintenanceList and lets the user open one in
 * its editor or delete it. listOptions chooses the table, columns and search names for each kind.
 * The constructor hides the navigation buttons and search entry and adds "&Editar" and
 * "E&liminar". While m_editor points to a live window, both actions return early and the list
 * stays disabled; the editor's closed signal re-enables and refreshes it.
 */
#include "AdjustmentList.h"

#include "adjustments/CashAdjustmentEditor.h"
#include "adjustments/ShiftAdjustmentEditor.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"

#include <QAction>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

bool isCash(AdjustmentStore::Kind kind)
{
    return kind == AdjustmentStore::Kind::Cash;
}

// The cash list also shows amount and observations, while the shift list shows only id, date and
// shift. The LEFT JOIN keeps adjustments whose shift has no DAT_TRN row, showing an empty shift
// name.
MaintenanceList::Options listOptions(AdjustmentStore::Kind kind)
{
    MaintenanceList::Options o;
    if (isCash(kind)) {
        o.objectName = u"TfrmMan_ACE"_s;
        o.caption = u"Mantenimiento - Ajuste de Cuadre de Efectivo"_s;
        o.selectSql = u"SELECT DAT_ACE.ID_ACE, DAT_ACE.FCH_ACE, DAT_TRN.NOM_TRN AS TRN_ACE,"
                      " DAT_ACE.MNT_ACE, DAT_ACE.OBS_ACE FROM DAT_ACE"
                      " LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_ACE.COD_TRN"_s;
        o.keyColumn = u"ID_ACE"_s;
        o.columns = {{u"ID_ACE"_s, u"ID#"_s},
                     {u"FCH_ACE"_s, u"Fecha"_s},
                     {u"TRN_ACE"_s, u"Turno"_s},
                     {u"MNT_ACE"_s, u"Monto"_s},
                     {u"OBS_ACE"_s, u"Observaciones"_s}};
    } else {
        o.objectName = u"TfrmMan_ACT"_s;
        o.caption = u"Mantenimiento - Ajuste de Cuadre de Turno"_s;
        o.selectSql = u"SELECT DAT_ACT.ID_ACT, DAT_ACT.FCH_ACT, DAT_TRN.NOM_TRN AS TRN_ACT"
                      " FROM DAT_ACT LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = DAT_ACT.COD_TRN"_s;
        o.keyColumn = u"ID_ACT"_s;
        o.columns = {
            {u"ID_ACT"_s, u"ID#"_s}, {u"FCH_ACT"_s, u"Fecha"_s}, {u"TRN_ACT"_s, u"Turno"_s}};
    }
    o.gridName = u"grdDatos"_s;
    o.searchName = isCash(kind) ? u"TfrmBus_ACE"_s : u"TfrmBus_ACT"_s;
    o.searchCaption = u"Buscar - Ajuste"_s;
    o.searchLabel = u"ID. Ajuste:"_s;
    return o;
}

// Example: Cash with "EDITAR" gives "No hay Ajustes de Cuadre de Efectivo para EDITAR".
QString noRows(AdjustmentStore::Kind kind, const QString &action)
{
    return u"No hay Ajustes de Cuadre de "_s + (isCash(kind) ? u"Efectivo"_s : u"Turno"_s) +
           u" para "_s + action;
}

} // namespace

AdjustmentList::AdjustmentList(MainWindowBase &main, AdjustmentStore::Kind kind, QWidget *parent)
    : MaintenanceList(main.database(), listOptions(kind), parent), m_main(main), m_kind(kind)
{
    // findChild returns null for any button the base list lacks, and such a button is skipped.
    for (const QString &name :
         {u"cmdPrimero"_s, u"cmdAnterior"_s, u"cmdSiguiente"_s, u"cmdUltimo"_s}) {
        if (auto *button = findChild<QPushButton *>(name))
            button->hide();
    }
    searchEntry()->setVisible(false);
    m_edit = addActionButton(u"cmdEditar"_s, u"&Editar"_s, 170);
    m_delete = addActionButton(u"cmdEliminar"_s, u"E&liminar"_s, 89);
    connect(m_edit, &QPushButton::clicked, this, &AdjustmentList::editCurrent);
    connect(m_delete, &QPushButton::clicked, this, &AdjustmentList::deleteCurrent);
}

// Returns at once while an editor from this list is still alive, so only one is open at a time.
void AdjustmentList::editCurrent()
{
    if (m_editor)
        return;
    if (rowCount() == 0 || currentRow() < 0) {
        Messages::error(this, noRows(m_kind, u"EDITAR"_s));
        return;
    }
    const int id = currentKey().toInt();
    QWidget *editor = nullptr;
    try {
        if (isCash(m_kind)) {
            if (auto *cash = CashAdjustmentEditor::editExisting(m_main, id)) {
                connect(cash, &CashAdjustmentEditor::closed, this, &AdjustmentList::editorClosed);
                editor = cash;
            }
        } else if (auto *shift = ShiftAdjustmentEditor::editExisting(m_main, id)) {
            connect(shift, &ShiftAdjustmentEditor::closed, this, &AdjustmentList::editorClosed);
            editor = shift;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // No editor was opened: the list stays enabled and is refreshed.
    if (!editor) {
        refresh();
        return;
    }
    m_editor = editor;
    // The list stays disabled until editorClosed runs on the editor's closed signal.
    setEnabled(false);
    openTiedWindow(this, nullptr, editor);
}

void AdjustmentList::editorClosed()
{
    setEnabled(true);
    refresh();
}

// Only shift adjustments pass log text. Cash deletions pass an empty string, which remove does not
// log. The list is refreshed whether or not the delete succeeded.
void AdjustmentList::deleteCurrent()
{
    if (m_editor)
        return;
    if (rowCount() == 0 || currentRow() < 0) {
        Messages::error(this, noRows(m_kind, u"ELIMINAR"_s));
        return;
    }
    const int id = currentKey().toInt();
    const QString question =
        isCash(m_kind) ? u"Esta seguro que quiere eleminar este Ajuste de Cuadre de Efectivo?"_s
                       : u"Esta seguro que quiere eleminar esta Ajuste de Cuadre de Turno?"_s;
    if (!Messages::confirm(this, question))
        return;
    try {
        AdjustmentStore::remove(m_main.database(), m_kind, id, m_main.IDU_Act,
                                isCash(m_kind) ? QString()
                                               : u"Eliminacion de Ajuste Cuadre de Turno No.:"_s +
                                                     QString::number(id));
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    refresh();
}

} // namespace quendra
