/*
 * Editor for one CLT_DTA row, keyed by ID_SCLT, which writes the row at once under the customer's
 * id or its working id. startAdding fills a new row under the working id with CPD_CLT = 0, so
 * added rows are never the default; startChanging loads an existing one. checkRecord runs before
 * the write and refuses on the first bad field: name, priority, birthday, e-mail, then an
 * extension already used among the customer's or the working id's rows.
 */
#include "SubCustomerRowEditor.h"

#include "CustomerStore.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "site/FieldChecks.h"
#include "site/FormFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace quendra {

SubCustomerRowEditor::SubCustomerRowEditor(MainWindowBase *main, int customer, int workingId,
                                           QWidget *parent)
    : StampedEditor(main, u"CLT_DTA"_s, u"ID_SCLT"_s, parent), m_customer(customer),
      m_workingId(workingId)
{
    setObjectName(u"TfrmMan_SCLT2"_s);
    // NOM_CLT and EML_CLT are stored trimmed.
    setTrimmedColumns({u"NOM_CLT"_s, u"EML_CLT"_s});
    QWidget *area = body();
    txtNombre = FormFields::text(area, u"txtNombre"_s, 70, true);
    txtEmail = FormFields::text(area, u"txtEmail"_s, 250);
    txtFchNacimiento = FormFields::text(area, u"txtFchNacimiento"_s, 5);
    txtExtension = FormFields::text(area, u"txtExtension"_s, 4);
    cbxPrioridad = FormFields::combo(area, u"cbxPrioridad"_s);
    chkPagITBIS = FormFields::check(area, u"chkPagITBIS"_s, u"Pag. ITBIS"_s);
    auto *form = new QFormLayout(area);
    form->addRow(u"Nombre:"_s, txtNombre);
    form->addRow(u"E-Mail:"_s, txtEmail);
    form->addRow(u"Fch. Nac. (DD/MM):"_s, txtFchNacimiento);
    form->addRow(u"Extencion:"_s, txtExtension);
    form->addRow(u"Prioridad:"_s, cbxPrioridad);
    form->addRow(QString(), chkPagITBIS);
    bindText(u"NOM_CLT"_s, txtNombre);
    bindText(u"EML_CLT"_s, txtEmail);
    // The masked fields are bound with the labels their messages use.
    bindMasked(u"FNAC_CLT"_s, txtFchNacimiento, FormFields::birthdayMask(), u"Fch. Nac. (DD/MM)"_s);
    bindMasked(u"EXT_CLT"_s, txtExtension, FormFields::extensionMask(), u"Extencion"_s);
    // The combo shows DSC_PCT and stores ID_PCT in COD_PCT.
    bindLookup(u"COD_PCT"_s, cbxPrioridad,
               u"SELECT DSC_PCT, ID_PCT FROM CLT_PCT ORDER BY ID_PCT"_s);
    bindCheck(u"IMP_CLT"_s, chkPagITBIS);
    resize(480, 380);
}

void SubCustomerRowEditor::startAdding()
{
    setWindowTitle(u"Sub-Cliente - Añadir"_s);
    // COD_CLT is always the working id here, even when editing a stored customer; saving that
    // customer moves the row to it.
    startNew({{u"COD_CLT"_s, m_workingId},
              {u"NOM_CLT"_s, QString()},
              {u"FNAC_CLT"_s, u"  /  "_s},
              {u"COD_PCT"_s, 2},
              {u"EXT_CLT"_s, u"    "_s},
              {u"EML_CLT"_s, QString()},
              {u"IMP_CLT"_s, 1},
              {u"CPD_CLT"_s, 0},
              {u"COD_EDM"_s, 0}});
}

bool SubCustomerRowEditor::startChanging(int subCustomer)
{
    setWindowTitle(u"Sub-Cliente - Modificar"_s);
    // Returns startEdit's result, so the caller can tell whether the row could be loaded.
    return startEdit(subCustomer);
}

bool SubCustomerRowEditor::checkRecord()
{
    if (txtNombre->text().trimmed().isEmpty()) {
        Messages::error(this, u"Tiene que especificar el Nombre"_s);
        return false;
    }
    if (cbxPrioridad->currentIndex() < 0) {
        Messages::error(this, u"Tiene que especificar la Prioridad del Cliente"_s);
        return false;
    }
    // The birthday and the extension are read as masked text, the same way their masked bindings
    // read them.
    if (!FieldChecks::birthdayValid(FormFields::maskedText(txtFchNacimiento))) {
        Messages::error(this, FieldChecks::badBirthday());
        return false;
    }
    if (const QString email = txtEmail->text().trimmed(); !FieldChecks::emailValid(email)) {
        Messages::error(this, FieldChecks::badEmail(email));
        return false;
    }
    const QString extension = FormFields::maskedText(txtExtension);
    std::optional<QString> owner;
    try {
        // The current key excludes the row being changed from the clash check.
        owner = CustomerStore::extensionOwner(database(), extension, m_customer, m_workingId,
                                              record().key().toInt());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    if (owner) {
        Messages::error(this, u"La Estension: "_s + extension + u" pertenece,\n\r"_s +
                                  u"al Sub-Cliente: "_s + *owner);
        return false;
    }
    return true;
}

} // namespace quendra
