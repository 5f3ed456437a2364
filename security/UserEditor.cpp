/*
 * Edit window for one DAT_USR row: it builds two form panes, binds most fields to columns, and
 * enables the group and restriction controls from the UserRules it was given. checkRecord
 * validates the fields locally and then against the database. beforePost writes the normalized
 * name and the hashes of any typed password or master key, and afterSave stores the master key
 * digest under the saved row's key. The password and key edits have no bind call, so their text
 * reaches the record only through beforePost.
 */
#include "UserEditor.h"

#include "UserStore.h"
#include "frame/DbError.h"
#include "frame/MasterKeyIndex.h"
#include "frame/Messages.h"
#include "frame/Secrets.h"
#include "frame/TextLimit.h"
#include "frame/UppercaseEdit.h"
#include "frame/UserAccounts.h"
#include "schema/ColumnLimits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
const QString IdentityMask = u"999-9999999-9;_"_s;
const QString PhoneMask = u"(999)999-9999;_"_s;
constexpr int SecretLength = 20;
// Shared by checkRecord and afterSave, so a clash found early or at save time reads the same.
const QString KeyTaken = u"La Clave Maestra especificada ya Pertenece a otro Usuario"_s;

// Takes the max length from the DAT_USR schema width of the column, so the edits follow the table.
int widthOf(const char *column)
{
    return schema::textWidth("DAT_USR", column);
}
} // namespace

// The panes are built before any bind call because those calls take the widget pointers the
// builders set; applyRules runs last for the same reason.
UserEditor::UserEditor(const QSqlDatabase &db, const UserRules &rules, QWidget *parent)
    : RecordEditor(db, u"DAT_USR"_s, u"ID_USR"_s, parent), m_rules(rules)
{
    setObjectName(u"TfrmMan_USR2"_s);
    setWindowTitle(u"Mantenimiento - Usuarios"_s);
    auto *layout = new QHBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildUserData());
    layout->addWidget(buildPersonalData());

    bindText(u"USN_USR"_s, m_userName);
    bindLookup(u"COD_USG"_s, m_group, u"SELECT NOM_USG, ID_USG FROM USR_USG ORDER BY ID_USG"_s);
    bindCheck(u"EVL_USR"_s, m_localSales);
    bindCheck(u"EVD_USR"_s, m_deliverySales);
    bindCheck(u"EST_USR"_s, m_enabled);
    bindText(u"NMR_USR"_s, m_fullName);
    bindMasked(u"CDL_USR"_s, m_identity, IdentityMask, u"Cedula"_s);
    bindMasked(u"TL1_USR"_s, m_phone1, PhoneMask, u"Telefono1"_s);
    bindMasked(u"TL2_USR"_s, m_phone2, PhoneMask, u"Telefono2"_s);
    bindMasked(u"CEL_USR"_s, m_mobile, PhoneMask, u"Celular"_s);
    bindText(u"EML_USR"_s, m_email);
    bindMemo(u"OBS_USR"_s, m_remarks);
    applyRules();
}

// Example: with groupChoosable false, COD_USG starts as DefaultGroup; with it true, it starts as a
// null QVariant. In both cases the user starts enabled (EST_USR 1) with both restriction boxes off
// and empty password and key columns.
QVariantMap UserEditor::newUserValues(const UserRules &rules)
{
    const QVariant group = rules.groupChoosable ? QVariant() : QVariant(UserRules::DefaultGroup);
    return {{u"NMR_USR"_s, u""_s}, {u"CDL_USR"_s, u"   -       - "_s},
            {u"USN_USR"_s, u""_s}, {u"CNT_USR"_s, u""_s},
            {u"CVM_USR"_s, u""_s}, {u"COD_USG"_s, group},
            {u"EVL_USR"_s, 0},     {u"EVD_USR"_s, 0},
            {u"EST_USR"_s, 1}};
}

QLineEdit *UserEditor::addLine(const QString &name, int maxLength)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit *UserEditor::addSecret(const QString &name)
{
    // Typed secrets are stored as hashes; their limit is the login's, not a column's.
    QLineEdit *edit = addLine(name, SecretLength);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// m_userForm is kept so that showEvent can show or hide the old password row.
QWidget *UserEditor::buildUserData()
{
    auto *box = new QGroupBox(u"Datos de Usuario"_s, this);
    auto *form = new QFormLayout(box);
    m_userForm = form;
    m_userName = addLine(u"txtUsuario"_s, widthOf("USN_USR"));
    forceUppercase(m_userName);
    m_oldPassword = addSecret(u"txtContrasena"_s);
    m_newPassword = addSecret(u"txtNContrasena"_s);
    m_confirmPassword = addSecret(u"txtCContrasena"_s);
    m_masterKey = addSecret(u"txtClaveMaestra"_s);
    m_group = new QComboBox(this);
    m_group->setObjectName(u"cbxGrupo"_s);
    m_restrictions = new QGroupBox(u"Restricciones"_s, this);
    m_restrictions->setObjectName(u"gbxRestricciones"_s);
    auto *restrictions = new QVBoxLayout(m_restrictions);
    m_localSales = new QCheckBox(u"Ventas Locales"_s, m_restrictions);
    m_localSales->setObjectName(u"chxVentasLocales"_s);
    m_deliverySales = new QCheckBox(u"Ventas Delivery"_s, m_restrictions);
    m_deliverySales->setObjectName(u"chxVentasDelivery"_s);
    restrictions->addWidget(m_localSales);
    restrictions->addWidget(m_deliverySales);
    m_enabled = new QCheckBox(u"Habiltado"_s, this);
    m_enabled->setObjectName(u"chxEstado"_s);
    form->addRow(u"Nom. de Usuario:"_s, m_userName);
    form->addRow(u"Contraseña Ant.:"_s, m_oldPassword);
    form->addRow(u"Nuev. Contraseña:"_s, m_newPassword);
    form->addRow(u"Confrm. Contraseña:"_s, m_confirmPassword);
    form->addRow(u"Clave Maestra:"_s, m_masterKey);
    form->addRow(u"Grupo:"_s, m_group);
    form->addRow(m_restrictions);
    form->addRow(m_enabled);
    return box;
}

QWidget *UserEditor::buildPersonalData()
{
    auto *box = new QGroupBox(u"Datos Personales"_s, this);
    auto *form = new QFormLayout(box);
    m_fullName = addLine(u"txtNombre"_s, widthOf("NMR_USR"));
    m_identity = addLine(u"txtCedula"_s, widthOf("CDL_USR"));
    m_phone1 = addLine(u"txtTelefono1"_s, widthOf("TL1_USR"));
    m_phone2 = addLine(u"txtTelefono2"_s, widthOf("TL2_USR"));
    m_mobile = addLine(u"txtCelular"_s, widthOf("CEL_USR"));
    m_email = addLine(u"txtEmail"_s, widthOf("EML_USR"));
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(u"memObservaciones"_s);
    // QPlainTextEdit has no setMaxLength, so limitLength caps the memo at the column width.
    limitLength(m_remarks, widthOf("OBS_USR"));
    form->addRow(u"Nombre Completo:"_s, m_fullName);
    form->addRow(u"Cedula:"_s, m_identity);
    form->addRow(u"Telefono1:"_s, m_phone1);
    form->addRow(u"Telefono2:"_s, m_phone2);
    form->addRow(u"Celular:"_s, m_mobile);
    form->addRow(u"E-mail:"_s, m_email);
    form->addRow(u"Observaciones:"_s, m_remarks);
    return box;
}

// Controls are disabled, not hidden, so the user still sees the group and restriction values.
void UserEditor::applyRules()
{
    m_group->setEnabled(m_rules.groupChoosable);
    m_restrictions->setEnabled(m_rules.restrictionsEnabled);
    m_enabled->setEnabled(m_rules.enabledEditable);
}

// Checks stop at the first failure, with a message: the field checks run first, then the database
// queries in one try block. Example: editing with both new password fields empty passes the length
// test and keeps the stored hash, while a new user who types 5 characters fails it when
// MinPasswordLength is larger.
bool UserEditor::checkRecord()
{
    // A name of spaces is no name.
    const QString name = UserAccounts::normalizedName(m_userName->text());
    if (name.isEmpty()) {
        Messages::information(this, u"Tiene que especificar un Nombre de Usuario"_s);
        return false;
    }
    // Compared before the length, so a mistyped confirmation is reported as a mismatch and not as
    // too short.
    if (m_newPassword->text() != m_confirmPassword->text()) {
        Messages::error(this, u"Las Contraseñas no Coinciden"_s);
        return false;
    }
    // A new user needs a password; a changed one is as long as a new one.
    const QString typed = m_newPassword->text();
    if ((isNew() || !typed.isEmpty()) && typed.size() < UserRules::MinPasswordLength) {
        Messages::information(this, u"La Contraseña tiene que tener al menos 8 caracteres"_s);
        return false;
    }
    if (m_fullName->text().trimmed().isEmpty()) {
        Messages::information(this, u"Tiene que especificar el Nombre Completo"_s);
        return false;
    }
    if (m_group->currentIndex() < 0) {
        Messages::information(this, u"Tiene que especificar un Grupo"_s);
        return false;
    }
    // A new record has no key yet, so 0 is passed as the user to leave out of the name and key
    // checks.
    const int id = isNew() ? 0 : record().key().toInt();
    try {
        // Asked only when editing under that rule, the same case in which showEvent shows the row.
        if (m_rules.oldPasswordRequired && !isNew() &&
            !UserAccounts::passwordMatches(database(), id, m_oldPassword->text())) {
            Messages::error(this, u"La Contraseña Anterior es Incorrecta"_s);
            return false;
        }
        // Two users of one name would sign the log for each other.
        if (UserStore::nameTakenByOther(database(), name, id)) {
            Messages::error(this,
                            u"El Nombre de Usuario especificado ya Pertenece a otro Usuario"_s);
            return false;
        }
        // An empty key field keeps the stored key, so it is not tested for clashes.
        if (!m_masterKey->text().isEmpty() &&
            UserStore::masterKeyHeldByOther(database(), m_masterKey->text(), id)) {
            Messages::error(this, KeyTaken);
            return false;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    return true;
}

// The name is normalized the same way checkRecord tested it, so the stored name is the one checked
// for clashes.
void UserEditor::beforePost(RecordBuffer &record)
{
    record.set(u"USN_USR"_s, UserAccounts::normalizedName(m_userName->text()));
    record.set(u"NMR_USR"_s, m_fullName->text().trimmed());
    // Empty fields keep what is stored: a password or key is not removed here.
    if (!m_newPassword->text().isEmpty())
        record.set(u"CNT_USR"_s, Secrets::hash(m_newPassword->text()));
    if (!m_masterKey->text().isEmpty()) {
        record.set(u"CVM_USR"_s, Secrets::hash(m_masterKey->text()));
        // The digest is kept for afterSave, which receives the row key; a new user has no key
        // until the save.
        m_keyDigest = MasterKeyIndex::digestOf(m_masterKey->text());
    }
}

// Runs only when a master key was typed. A duplicate from MasterKeyIndex::store is rethrown as
// KeyTaken so it reads like the checkRecord message; any other DbError is rethrown unchanged.
void UserEditor::afterSave(const QVariant &key)
{
    if (m_masterKey->text().isEmpty())
        return;
    try {
        MasterKeyIndex::store(database(), key.toInt(), m_keyDigest);
    } catch (const DbError &e) {
        // Another station gave the same key to someone since the check.
        if (e.cause() == DbError::Cause::Duplicate)
            throw DbError(KeyTaken);
        throw;
    }
}

// The base handler runs first. The old password row is shown only when editing with
// oldPasswordRequired, and focus goes to the name for a new user or to the new password otherwise.
void UserEditor::showEvent(QShowEvent *event)
{
    RecordEditor::showEvent(event);
    // The old password is asked only of one who changes it under that rule.
    m_userForm->setRowVisible(m_oldPassword, !isNew() && m_rules.oldPasswordRequired);
    (isNew() ? m_userName : m_newPassword)->setFocus();
}

// The text depends only on created; the key is not used.
QString UserEditor::logText(bool created, const QVariant &key) const
{
    Q_UNUSED(key)
    return created ? u"Creacion de Usuario"_s : u"Modificacion de Usuario"_s;
}

} // namespace quendra
