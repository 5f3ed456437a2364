/*
 * Sets up the company-data dialog on StampedEditor over table DAT_CMP, keyed by ID_CMP. It lays
 * out eight text boxes and binds each one to its column, with both telephones and the fax going
 * through the phone mask. After construction, start must be called: it opens the row with the
 * lowest ID_CMP and reports an error and returns false when there is no row or loading fails.
 * checkRecord passes the name box, its missing-name message and the e-mail box to
 * nameAndEmailValid.
 */
#include "CompanyDataEditor.h"

#include "FormFields.h"
#include "frame/Db.h"
#include "frame/Messages.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace quendra {

CompanyDataEditor::CompanyDataEditor(MainWindowBase *main, QWidget *parent)
    : StampedEditor(main, u"DAT_CMP"_s, u"ID_CMP"_s, parent)
{
    setObjectName(u"TfrmMan_CMP"_s);
    setWindowTitle(u"Mantenimiento - Datos de la Compañia"_s);
    setTrimmedColumns({u"NOM_CMP"_s, u"RNC_CMP"_s, u"DIR_CMP"_s, u"EMAIL_CMP"_s, u"WEB_CMP"_s});
    QWidget *area = body();
    txtNombre = FormFields::text(area, u"txtNombre"_s, 60);
    txtRNC = FormFields::text(area, u"txtRNC"_s, 13, true);
    txtDireccion = FormFields::text(area, u"txtDireccion"_s, 250);
    txtTelefono1 = FormFields::text(area, u"txtTelefono1"_s, 13);
    txtTelefono2 = FormFields::text(area, u"txtTelefono2"_s, 13);
    txtFax = FormFields::text(area, u"txtFax"_s, 13);
    txtEmail = FormFields::text(area, u"txtEmail"_s, 250);
    txtWeb = FormFields::text(area, u"txtWeb"_s, 250);
    auto *form = new QFormLayout(area);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"RNC:"_s, txtRNC);
    form->addRow(u"Direccion:"_s, txtDireccion);
    form->addRow(u"Telefono1:"_s, txtTelefono1);
    form->addRow(u"Telefono2:"_s, txtTelefono2);
    form->addRow(u"Fax:"_s, txtFax);
    form->addRow(u"E-Mail:"_s, txtEmail);
    form->addRow(u"Web:"_s, txtWeb);
    bindText(u"NOM_CMP"_s, txtNombre);
    bindText(u"RNC_CMP"_s, txtRNC);
    bindText(u"DIR_CMP"_s, txtDireccion);
    bindMasked(u"TEL1_CMP"_s, txtTelefono1, FormFields::phoneMask(), u"Telefono1"_s);
    bindMasked(u"TEL2_CMP"_s, txtTelefono2, FormFields::phoneMask(), u"Telefono2"_s);
    bindMasked(u"FAX_CMP"_s, txtFax, FormFields::phoneMask(), u"Fax"_s);
    bindText(u"EMAIL_CMP"_s, txtEmail);
    bindText(u"WEB_CMP"_s, txtWeb);
    resize(560, 480);
}

bool CompanyDataEditor::start()
{
    try {
        // MIN picks the first row whatever ids exist. On an empty table MIN yields NULL, so isNull
        // catches a missing row before startEdit is tried.
        const QVariant first = scalar(database(), u"SELECT MIN(ID_CMP) FROM DAT_CMP"_s);
        // When startEdit returns false, control falls through to the missing-data message below.
        if (!first.isNull() && startEdit(first))
            return true;
    } catch (const DbError &e) {
        // A database failure shows its own text and skips the generic missing-data message.
        Messages::error(this, e.userText());
        return false;
    }
    Messages::error(this, u"Faltan los datos de la compañia en la base de datos."_s);
    return false;
}

bool CompanyDataEditor::checkRecord()
{
    // Invoices and reports print the name at the top.
    return nameAndEmailValid(txtNombre, u"Tiene que especificar un Nombre"_s, txtEmail);
}

} // namespace quendra
