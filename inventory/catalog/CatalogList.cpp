/*
 * Lists every classification of DAT_PPP in a MaintenanceList and adds an Actualizar button. The
 * button opens a ClassificationEditor, passing the base one start for a new classification and one
 * for editing a key.
 */
#include "catalog/CatalogList.h"

#include "catalog/ClassificationEditor.h"
#include "frame/MainWindowBase.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
MaintenanceList::Options listOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_PDT"_s;
    o.caption = u"Mantenimiento - Catalogo de Productos"_s;
    o.selectSql = u"SELECT DAT_PPP.* FROM DAT_PPP ORDER BY ID_PPP"_s;
    o.keyColumn = u"ID_PPP"_s;
    // Column names pair with the grid captions; the optional third value is given only for the two
    // flag columns here.
    o.columns = {{u"ID_PPP"_s, u"ID#"_s},
                 {u"NOM_PPP"_s, u"Nombre"_s},
                 {u"APL_PPP"_s, u"Aprc. en Lista"_s, true},
                 {u"DDT_PPP"_s, u"Detalle Directo"_s, true},
                 {u"DSC_PPP"_s, u"Descripcion"_s}};
    o.searchName = u"TfrmBus_PDT"_s;
    o.searchCaption = u"Buscar - Clasificacion"_s;
    o.searchLabel = u"ID. Claficicacion:"_s;
    return o;
}
} // namespace

CatalogList::CatalogList(MainWindowBase *main, QWidget *parent)
    : MaintenanceList(main->database(), listOptions(), parent), m_main(main)
{
    // Kept for its place on the window; it has never had an action.
    addActionButton(u"cmdSincronizar"_s, u"&Sincronizar"_s, 170);
    // Only this button is kept and connected; the other one added above has no handler.
    m_update = addActionButton(u"cmdActualizar"_s, u"&Actualizar"_s, 89);
    connect(m_update, &QPushButton::clicked, this, &CatalogList::editCurrent);
}

void CatalogList::editCurrent()
{
    // While isEditing reports an editor open, a press returns at once, so only one editor opens at
    // a time.
    if (isEditing())
        return;
    // Both lambdas capture this same editor, so whichever one the base runs starts it.
    auto *editor = new ClassificationEditor(m_main);
    openEditorOnCurrent(
        editor, [editor] { editor->startNewClassification(); },
        [editor](const QVariant &key) { return editor->startEditClassification(key); });
}

} // namespace quendra
