/*
 * Lists DAT_NCF sequences with their type names and opens a SequenceEditor to add or edit one.
 * Deleting checks for used numbers before asking, and SequenceStore::remove checks again inside
 * its transaction. Each button does nothing while isEditing() is true.
 */
#include "SequenceList.h"

#include "SequenceEditor.h"
#include "SequenceStore.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

MaintenanceList::Options listOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_NCF"_s;
    o.caption = u"Mantenimiento - Numero de Comprobante Fiscal"_s;
    // The LEFT JOIN keeps a sequence whose COD_TIP matches no NCF_TIP row, shown with no Tipo.
    o.selectSql = u"SELECT DAT_NCF.ID_NCF, DAT_NCF.INC_NCF, NCF_TIP.DSC_TNCF, DAT_NCF.CNT_NCF, "
                  "DAT_NCF.MIN_NCF FROM DAT_NCF LEFT JOIN NCF_TIP "
                  "ON DAT_NCF.COD_TIP = NCF_TIP.ID_TNCF"_s;
    o.keyColumn = u"ID_NCF"_s;
    o.columns = {{u"ID_NCF"_s, u"ID#"_s},
                 {u"INC_NCF"_s, u"Inicio"_s},
                 {u"DSC_TNCF"_s, u"Tipo"_s},
                 {u"CNT_NCF"_s, u"Cantidad"_s},
                 {u"MIN_NCF"_s, u"Minimo"_s}};
    o.searchName = u"TfrmBus_NCF"_s;
    o.searchCaption = u"Buscar - Numero de C.F."_s;
    o.searchLabel = u"ID. Numero de C.F.:"_s;
    return o;
}

} // namespace

SequenceList::SequenceList(MainWindowBase *main, QWidget *parent)
    : MaintenanceList(main->database(), listOptions(), parent), m_main(main)
{
    setMinimumSize(539, 327);
    cmdAgregar = addActionButton(u"cmdAgregar"_s, u"&Agregar"_s, 251);
    cmdEditar = addActionButton(u"cmdEditar"_s, u"&Editar"_s, 170);
    cmdEliminar = addActionButton(u"cmdEliminar"_s, u"E&liminar"_s, 89);
    connect(cmdAgregar, &QPushButton::clicked, this, &SequenceList::addSequence);
    connect(cmdEditar, &QPushButton::clicked, this, &SequenceList::editCurrent);
    connect(cmdEliminar, &QPushButton::clicked, this, &SequenceList::deleteCurrent);
}

void SequenceList::addSequence()
{
    if (isEditing())
        return;
    auto *editor = new SequenceEditor(m_main);
    editor->startCreation();
    openEditor(editor);
}

void SequenceList::editCurrent()
{
    if (isEditing())
        return;
    // An empty list has no current key to edit.
    if (rowCount() == 0) {
        Messages::information(this, u"No hay Comprobantes Fiscales para EDITAR"_s);
        return;
    }
    auto *editor = new SequenceEditor(m_main);
    try {
        // A false result or a DbError leaves the editor unopened: it is deleted below and the list
        // is reloaded.
        if (editor->startEditing(currentKey())) {
            openEditor(editor);
            return;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    // Gone meanwhile: the list shows what is left.
    delete editor;
    refresh();
}

void SequenceList::deleteCurrent()
{
    if (isEditing())
        return;
    if (rowCount() == 0) {
        Messages::information(this, u"No hay Comprobantes Fiscales para ELIMINAR"_s);
        return;
    }
    const QString inUse =
        u"Este Comprobante Fiscal no se puede eliminar, porque\r\ntiene Facturas relacionadas"_s;
    const qint64 id = currentKey().toLongLong();
    try {
        // This check runs before the confirmation, so a sequence with used numbers is refused
        // without asking.
        if (SequenceStore::hasUsedNumbers(database(), id)) {
            Messages::error(this, inUse);
            return;
        }
        if (!Messages::confirm(
                this, u"Esta seguro que quiere eleminar este Numero de Comprobante Fiscal?\r\n"_s +
                          currentValue(u"INC_NCF"_s).toString()))
            return;
        // If a number is marked used between the confirmation and the delete, remove keeps the
        // sequence and the same message is shown.
        if (SequenceStore::remove(database(), id) == SequenceStore::Removal::HasUsedNumbers)
            Messages::error(this, inUse);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    // The list reloads after a removal, after a refusal from remove and after a database error.
    refresh();
}

} // namespace quendra
