/*
 * Edits a sub-customer row of CLT_DTA, keyed by ID_SCLT, for one customer. Each form field is
 * bound to its column, and a new record starts under that customer with fixed defaults.
 * checkRecord refuses an empty name, a missing priority, or an extension already used by another
 * sub-customer of the same customer. afterSave gets the saved key and repeats the extension check
 * without that row, throwing DbError when the extension turns out to be taken.
 */
#include "SubCustomerEditor.h"

#include "frame/Db.h"
#include "frame/Messages.h"
#include "frame/UppercaseEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Every text field gets the same setup: object name, length cap and forced uppercase.
QLineEdit *field(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    forceUppercase(edit);
    return edit;
}

} // namespace

SubCustomerEditor::SubCustomerEditor(const QSqlDatabase &db, int customer, QWidget *parent)
    : RecordEditor(db, u"CLT_DTA"_s, u"ID_SCLT"_s, parent), m_customer(customer)
{
    m_name = field(u"txtNombre"_s, 70, body());
    QLineEdit *email = field(u"txtEmail"_s, 250, body());
    QLineEdit *birthday = field(u"mskFchNac"_s, 5, body());
    m_extension = field(u"txtExtencion"_s, 4, body());
    m_priority = new QComboBox(body());
    m_priority->setObjectName(u"cbxPrioridad"_s);
    auto *tax = new QCheckBox(u"Pag. ITBIS"_s, body());
    tax->setObjectName(u"chkPagITBIS"_s);
    auto *form = new QFormLayout(body());
    form->addRow(u"Nombre:"_s, m_name);
    form->addRow(u"E-Mail:"_s, email);
    form->addRow(u"Fch. Nac. (DD/MM):"_s, birthday);
    form->addRow(u"Extencion:"_s, m_extension);
    form->addRow(u"Prioridad:"_s, m_priority);
    form->addRow(QString(), tax);

    bindText(u"NOM_CLT"_s, m_name);
    bindText(u"EML_CLT"_s, email);
    bindMasked(u"FNAC_CLT"_s, birthday, u"99/99;_"_s, u"Fch. Nac. (DD/MM)"_s);
    bindMasked(u"EXT_CLT"_s, m_extension, u"9999;_"_s, u"Extencion"_s);
    bindLookup(u"COD_PCT"_s, m_priority, u"SELECT DSC_PCT, ID_PCT FROM CLT_PCT ORDER BY ID_PCT"_s);
    bindCheck(u"IMP_CLT"_s, tax);
    // A new row belongs to the order's customer and starts with COD_PCT 2, IMP_CLT 1, CPD_CLT 0
    // and COD_EDM 0.
    startNew({{u"COD_CLT"_s, customer},
              {u"COD_PCT"_s, 2},
              {u"IMP_CLT"_s, 1},
              {u"CPD_CLT"_s, 0},
              {u"COD_EDM"_s, 0}});
}

QString SubCustomerEditor::storedExtension() const
{
    // The mask "9999;_" shows unfilled positions as '_', so a typed "12" reads "12__" and is
    // stored and compared as "12  ".
    return m_extension->displayText().replace(u'_', u' ');
}

QString SubCustomerEditor::extensionTaken(const QSqlDatabase &db, int customer,
                                          const QString &extension, const QVariant &exceptId)
{
    // Read to decide a write: on a server the rows read stay locked until the
    // save commits, so two stations cannot both find the extension free.
    QString sql = u"SELECT NOM_CLT FROM CLT_DTA WHERE COD_CLT = ? AND EXT_CLT = ? AND "
                  "ID_SCLT <> ?"_s;
    // FOR UPDATE is not SQLite syntax, so it is added only for other servers.
    if (!isSqlite(db))
        sql += u" FOR UPDATE"_s;
    // A null exceptId becomes 0, so an unsaved record is compared with the customer's stored rows;
    // after a save, the saved key keeps the row from matching itself.
    const auto row = firstRow(db, sql, {customer, extension, exceptId.isNull() ? 0 : exceptId});
    // No matching row means the extension is free, which is reported as an empty string.
    if (!row)
        return {};
    return u"La Estension: "_s + extension + u" pertenece,\n\ral Sub-Cliente: "_s +
           row->value(0).toString();
}

bool SubCustomerEditor::checkRecord()
{
    // The name is trimmed first, so a name of spaces alone counts as empty.
    if (m_name->text().trimmed().isEmpty()) {
        Messages::error(this, u"Tiene que especificar el Nombre"_s);
        return false;
    }
    // The index is -1 when no priority from the lookup is selected.
    if (m_priority->currentIndex() < 0) {
        Messages::error(this, u"Tiene que especificar la Prioridad del Cliente"_s);
        return false;
    }
    // A database failure during the check blocks the save with its message, just as a taken
    // extension does.
    try {
        const QString taken = extensionTaken(database(), m_customer, storedExtension());
        if (!taken.isEmpty()) {
            Messages::error(this, taken);
            return false;
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
    return true;
}

void SubCustomerEditor::afterSave(const QVariant &key)
{
    // Another station may have taken the extension since the check above.
    const QString taken = extensionTaken(database(), m_customer, storedExtension(), key);
    // Unlike checkRecord, this shows no message and throws, handing the refusal back to the saving
    // code.
    if (!taken.isEmpty())
        throw DbError(taken);
}

} // namespace quendra
