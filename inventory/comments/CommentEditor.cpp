/*
 * Edits one DAT_CMT comment, keyed by ID_CMT, through RecordEditor. Name, description and list
 * flag are bound to NOM_CMT, DSC_CMT and APL_CMT. beforePost writes the name through storedName,
 * and logText gives a single log text for both new and edited comments.
 */
#include "comments/CommentEditor.h"

#include "catalog/CatalogFields.h"
#include "frame/MainWindowBase.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace quendra {

CommentEditor::CommentEditor(MainWindowBase *main, QWidget *parent)
    : RecordEditor(main->database(), u"DAT_CMT"_s, u"ID_CMT"_s, parent)
{
    setObjectName(u"TfrmMan_CMT2"_s);
    setWindowTitle(u"Comentarios - Actualizacion"_s);
    setActingUser(main->IDU_Act);
    auto *form = new QFormLayout(body());
    txtNombre = nameField(body(), "DAT_CMT", "NOM_CMT");
    memDescripcion = descriptionField(body(), "DAT_CMT", "DSC_CMT");
    chkAprcLista = flagField(body(), "chkAprcLista", u"Aprc. en lista"_s);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Descripcion:"_s, memDescripcion);
    form->addRow(QString(), chkAprcLista);
    bindText(u"NOM_CMT"_s, txtNombre);
    bindMemo(u"DSC_CMT"_s, memDescripcion);
    bindCheck(u"APL_CMT"_s, chkAprcLista);
}

void CommentEditor::beforePost(RecordBuffer &record)
{
    // Overrides the posted NOM_CMT with storedName's form of the typed name.
    record.set(u"NOM_CMT"_s, storedName(txtNombre));
}

QString CommentEditor::logText(bool, const QVariant &key) const
{
    return u"Actualizacion del Comentario#: "_s + key.toString();
}

} // namespace quendra
