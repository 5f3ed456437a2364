/*
 * Edits one comment record of DAT_CMT keyed by ID_CMT. The form holds an upper-case name, a
 * description and a list flag, each bound to its column so that the RecordEditor base loads and
 * saves them.
 */
#include "TfrmMan_CMT2.h"

#include "frame/MainWindowBase.h"
#include "frame/UppercaseEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace quendra {

TfrmMan_CMT2::TfrmMan_CMT2(MainWindowBase *main, QWidget *parent)
    : RecordEditor(main->database(), u"DAT_CMT"_s, u"ID_CMT"_s, parent)
{
    setObjectName(u"TfrmMan_CMT2"_s);
    setWindowTitle(u"Comentarios - Actualizacion"_s);
    setActingUser(main->IDU_Act);
    auto *form = new QFormLayout(body());
    txtNombre = new QLineEdit(body());
    txtNombre->setObjectName(u"txtNombre"_s);
    // Longer names are refused as they are typed, before they reach the column.
    txtNombre->setMaxLength(50);
    forceUppercase(txtNombre);
    memDescripcion = new QPlainTextEdit(body());
    memDescripcion->setObjectName(u"memDescripcion"_s);
    chkAprcLista = new QCheckBox(u"Aprc. en lista"_s, body());
    chkAprcLista->setObjectName(u"chkAprcLista"_s);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Descripcion:"_s, memDescripcion);
    form->addRow(QString(), chkAprcLista);
    // Bindings come after the widgets exist, since each call needs the widget it binds.
    bindText(u"NOM_CMT"_s, txtNombre);
    bindMemo(u"DSC_CMT"_s, memDescripcion);
    bindCheck(u"APL_CMT"_s, chkAprcLista);
}

// The new-record flag is ignored, so both cases log as an update; key 7 gives "Actualizacion del
// Comentario#: 7".
QString TfrmMan_CMT2::logText(bool, const QVariant &key) const
{
    return u"Actualizacion del Comentario#: "_s + key.toString();
}

} // namespace quendra
