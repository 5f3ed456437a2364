/*
 * Lists DAT_DVY in a MaintenanceList and edits each delivery person in a separate DeliveryEditor
 * instead of in fields under the list. Three action buttons drive it, and each handler returns at
 * once while isEditing reports an open edit. Deleting goes through RowDeletion, which is given the
 * confirmation text and a refusal check that looks up References for rows naming the person. The
 * list refreshes only after a completed deletion.
 */
#include "DeliveryList.h"

#include "DeliveryEditor.h"
#include "References.h"
#include "RowDeletion.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

MaintenanceList::Options listOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_DVY"_s;
    o.caption = u"Mantenimiento - Deliverys"_s;
    o.selectSql = u"SELECT DAT_DVY.* FROM DAT_DVY"_s;
    o.keyColumn = u"ID_DVY"_s;
    o.columns = {{u"ID_DVY"_s, u"ID#"_s},
                 {u"NOM_DVY"_s, u"Nombre"_s},
                 {u"NDI_DVY"_s, u"Nombre de Imp."_s},
                 {u"CDL_DVY"_s, u"Cedula"_s},
                 {u"DIR_DVY"_s, u"Direccion"_s},
                 {u"TEL_DVY"_s, u"Telefono"_s},
                 {u"CEL_DVY"_s, u"Celular"_s},
                 {u"EML_DVY"_s, u"E-Mail"_s},
                 {u"APL_DVY"_s, u"Aprc. en Lista"_s, true},
                 {u"OBS_DVY"_s, u"Observaciones"_s}};
    o.searchName = u"TfrmBus_DVY"_s;
    o.searchCaption = u"Buscar - Delivery"_s;
    o.searchLabel = u"ID. Delivery:"_s;
    return o;
}

} // namespace

DeliveryList::DeliveryList(MainWindowBase *main, QWidget *parent)
    : MaintenanceList(main->database(), listOptions(), parent), m_main(main)
{
    cmdAgregar = addActionButton(u"cmdAgregar"_s, u"&Agregar"_s, 251);
    cmdActualizar = addActionButton(u"cmdActualizar"_s, u"&Actualizar"_s, 170);
    cmdEliminar = addActionButton(u"cmdEliminar"_s, u"E&liminar"_s, 89);
    connect(cmdAgregar, &QPushButton::clicked, this, &DeliveryList::addNew);
    connect(cmdActualizar, &QPushButton::clicked, this, &DeliveryList::editCurrent);
    connect(cmdEliminar, &QPushButton::clicked, this, &DeliveryList::deleteCurrent);
    resize(760, 420);
}

void DeliveryList::addNew()
{
    if (isEditing())
        return;
    // Every press of "&Agregar" builds a fresh editor that starts from DeliveryEditor::newRow.
    auto *editor = new DeliveryEditor(m_main);
    editor->startNew(DeliveryEditor::newRow());
    openEditor(editor);
}

void DeliveryList::editCurrent()
{
    if (isEditing())
        return;
    auto *editor = new DeliveryEditor(m_main);
    // openEditorOnCurrent gets two starters. The first starts a new person; the second loads the
    // current key and returns whether startEdit found the row.
    openEditorOnCurrent(
        editor, [editor] { editor->startNew(DeliveryEditor::newRow()); },
        [editor](const QVariant &key) { return editor->startEdit(key); });
}

void DeliveryList::deleteCurrent()
{
    if (isEditing())
        return;
    if (rowCount() == 0) {
        Messages::information(this, u"No hay Deliverys para ELIMINAR"_s);
        return;
    }
    const QVariant key = currentKey();
    // The database and key are captured by value, so the refusal check does not depend on the
    // list's later state.
    const QSqlDatabase db = database();
    const RowDeletion deletion{
        u"DAT_DVY"_s,
        u"ID_DVY"_s,
        key,
        u"Esta seguro que quiere eleminar este Delivery?\r\n"_s +
            currentValue(u"NOM_DVY"_s).toString(),
        [db, key] {
            return References::refusal(
                u"Este Delivery no se puede eliminar, porque\r\ntiene Referencias relacionadas"_s,
                References::usersOf(db, References::ofDeliveryPerson(), key));
        },
        {}};
    // The list refreshes only when run reports success.
    if (deletion.run(this, db))
        refresh();
}

} // namespace quendra
