/*
 * Builds the dialog for one delivery person on StampedEditor over DAT_DVY, keyed by ID_DVY. Eight
 * text boxes and a check box are laid out in a form and bound to their columns; the cédula and
 * both phone numbers go through masks. newRow gives the starting values that DeliveryList passes
 * to startNew for a new person. checkRecord hands the name box, its message and the e-mail box to
 * nameAndEmailValid.
 */
#include "DeliveryEditor.h"

#include "FormFields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace quendra {

DeliveryEditor::DeliveryEditor(MainWindowBase *main, QWidget *parent)
    : StampedEditor(main, u"DAT_DVY"_s, u"ID_DVY"_s, parent)
{
    setObjectName(u"TfrmMan_DVY2"_s);
    setWindowTitle(u"Deliverys"_s);
    // The masked columns (cédula, telephone, cell) are not in the trimmed list.
    setTrimmedColumns({u"NOM_DVY"_s, u"DIR_DVY"_s, u"EML_DVY"_s, u"OBS_DVY"_s, u"NDI_DVY"_s});
    QWidget *area = body();
    txtNombre = FormFields::text(area, u"txtNombre"_s, 50, true);
    txtCedula = FormFields::text(area, u"txtCedula"_s, 13);
    txtDireccion = FormFields::text(area, u"txtDireccion"_s, 50, true);
    txtTelefono = FormFields::text(area, u"txtTelefono"_s, 13);
    txtCelular = FormFields::text(area, u"txtCelular"_s, 13);
    txtEmail = FormFields::text(area, u"txtEmail"_s, 250, true);
    txtObservaciones = FormFields::text(area, u"txtObservaciones"_s, 255, true);
    txtNombreImp = FormFields::text(area, u"txtNombreImp"_s, 20, true);
    chkAprcLista = FormFields::check(area, u"chkAprcLista"_s, u"Aprc. en lista"_s);
    auto *form = new QFormLayout(area);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"Cedula:"_s, txtCedula);
    form->addRow(u"Direccion:"_s, txtDireccion);
    form->addRow(u"Telefono:"_s, txtTelefono);
    form->addRow(u"Celular:"_s, txtCelular);
    form->addRow(u"E-Mail:"_s, txtEmail);
    form->addRow(u"Observaciones:"_s, txtObservaciones);
    form->addRow(u"Nombre de Imp."_s, txtNombreImp);
    // An empty label puts the check box in the field column, under the boxes.
    form->addRow(QString(), chkAprcLista);
    bindText(u"NOM_DVY"_s, txtNombre);
    bindMasked(u"CDL_DVY"_s, txtCedula, FormFields::cedulaMask(), u"Cedula"_s);
    bindText(u"DIR_DVY"_s, txtDireccion);
    bindMasked(u"TEL_DVY"_s, txtTelefono, FormFields::phoneMask(), u"Telefono"_s);
    bindMasked(u"CEL_DVY"_s, txtCelular, FormFields::phoneMask(), u"Celular"_s);
    bindText(u"EML_DVY"_s, txtEmail);
    bindText(u"OBS_DVY"_s, txtObservaciones);
    bindText(u"NDI_DVY"_s, txtNombreImp);
    bindCheck(u"APL_DVY"_s, chkAprcLista);
    resize(520, 520);
}

QVariantMap DeliveryEditor::newRow()
{
    // APL_DVY is 1, so a new person starts with "Aprc. en lista" checked. COD_EDM starts at 0.
    return {{u"NOM_DVY"_s, QString()}, {u"NDI_DVY"_s, QString()}, {u"CDL_DVY"_s, QString()},
            {u"DIR_DVY"_s, QString()}, {u"TEL_DVY"_s, QString()}, {u"CEL_DVY"_s, QString()},
            {u"EML_DVY"_s, QString()}, {u"APL_DVY"_s, 1},         {u"OBS_DVY"_s, QString()},
            {u"COD_EDM"_s, 0}};
}

bool DeliveryEditor::checkRecord()
{
    return nameAndEmailValid(txtNombre, u"Tiene que especificar un Nombre"_s, txtEmail);
}

} // namespace quendra
