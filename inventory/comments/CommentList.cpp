/*
 * Lists DAT_CMT comments for maintenance. listOptions gives the MaintenanceList base its query,
 * key column, grid columns and search window. The constructor adds an update button, and
 * editCurrent opens one CommentEditor through openEditorOnCurrent, passing one starter for a new
 * comment and one for an existing key.
 */
#include "comments/CommentList.h"

#include "comments/CommentEditor.h"
#include "frame/MainWindowBase.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
MaintenanceList::Options listOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_CMT"_s;
    o.caption = u"Mantenimiento - Comentarios"_s;
    o.selectSql = u"SELECT DAT_CMT.* FROM DAT_CMT ORDER BY ID_CMT"_s;
    o.keyColumn = u"ID_CMT"_s;
    o.columns = {{u"ID_CMT"_s, u"ID#"_s},
                 {u"NOM_CMT"_s, u"Nombre"_s},
                 {u"APL_CMT"_s, u"Aprc. en Lista"_s, true},
                 {u"DSC_CMT"_s, u"Descripcion"_s}};
    o.searchName = u"TfrmBus_CMT"_s;
    o.searchCaption = u"Buscar - Comentario"_s;
    o.searchLabel = u"ID. Comentario:"_s;
    return o;
}
} // namespace

CommentList::CommentList(MainWindowBase *main, QWidget *parent)
    : MaintenanceList(main->database(), listOptions(), parent), m_main(main)
{
    m_update = addActionButton(u"cmdActualizar"_s, u"&Actualizar"_s, 89);
    connect(m_update, &QPushButton::clicked, this, &CommentList::editCurrent);
}

void CommentList::editCurrent()
{
    // While an editor is open, a second click opens nothing.
    if (isEditing())
        return;
    auto *editor = new CommentEditor(m_main);
    openEditorOnCurrent(
        editor,
        [editor] {
            // A new comment starts with an empty name and description, the list flag at 0 and
            // COD_EDM at 0.
            editor->startNew({{u"NOM_CMT"_s, QString()},
                              {u"APL_CMT"_s, 0},
                              {u"DSC_CMT"_s, QString()},
                              {u"COD_EDM"_s, 0}});
        },
        [editor](const QVariant &key) { return editor->startEdit(key); });
}

} // namespace quendra
