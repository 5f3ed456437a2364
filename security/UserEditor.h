/*
 * Declares the user edit window, a RecordEditor over DAT_USR keyed by ID_USR, which copies the
 * UserRules it is built with and exposes its field widgets under object-style names.
 */
#pragma once

#include "UserRules.h"
#include "frame/widgets/RecordEditor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

class QFormLayout;

namespace quendra {

// "Mantenimiento - Usuarios" edit window: one user's access data and personal
// data. Passwords and master keys are typed here and stored only as hashes.
class UserEditor : public RecordEditor
{
    Q_OBJECT
public:
    // The rules are copied into m_rules, so the caller's object need not outlive the editor.
    UserEditor(const QSqlDatabase &db, const UserRules &rules, QWidget *parent = nullptr);

    // The starting values of a user created under these rules: one who may
    // choose the group starts with none chosen.
    static QVariantMap newUserValues(const UserRules &rules);

    // Returns the editor's own copy of the rules.
    const UserRules &rules() const { return m_rules; }
    // Accessors named after the widgets' object names; each returns a widget created in the
    // constructor.
    QLineEdit *txtUsuario() const { return m_userName; }
    QLineEdit *txtContrasena() const { return m_oldPassword; }
    QLineEdit *txtNContrasena() const { return m_newPassword; }
    QLineEdit *txtCContrasena() const { return m_confirmPassword; }
    QLineEdit *txtClaveMaestra() const { return m_masterKey; }
    QComboBox *cbxGrupo() const { return m_group; }
    QGroupBox *gbxRestricciones() const { return m_restrictions; }
    QCheckBox *chxVentasLocales() const { return m_localSales; }
    QCheckBox *chxVentasDelivery() const { return m_deliverySales; }
    QCheckBox *chxEstado() const { return m_enabled; }
    QLineEdit *txtNombre() const { return m_fullName; }
    QLineEdit *txtCedula() const { return m_identity; }
    QLineEdit *txtTelefono1() const { return m_phone1; }
    QLineEdit *txtTelefono2() const { return m_phone2; }
    QLineEdit *txtCelular() const { return m_mobile; }
    QLineEdit *txtEmail() const { return m_email; }
    QPlainTextEdit *memObservaciones() const { return m_remarks; }

protected:
    // Returns false, after showing a message, when the typed data cannot be saved.
    bool checkRecord() override;
    // Fills the computed columns: the normalized name, the trimmed full name and the hashes of
    // typed secrets.
    void beforePost(RecordBuffer &record) override;
    // Stores the master key digest for the saved row and may throw DbError.
    void afterSave(const QVariant &key) override;
    QString logText(bool created, const QVariant &key) const override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildUserData();
    QWidget *buildPersonalData();
    // Creates a child QLineEdit with the given object name and max length; the caller places it in
    // a layout.
    QLineEdit *addLine(const QString &name, int maxLength);
    QLineEdit *addSecret(const QString &name);
    void applyRules();

    // Held by value; applyRules, checkRecord and showEvent read it.
    UserRules m_rules;
    // The user-data form, kept so the old password row can be toggled.
    QFormLayout *m_userForm = nullptr;
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_oldPassword = nullptr;
    QLineEdit *m_newPassword = nullptr;
    QLineEdit *m_confirmPassword = nullptr;
    QLineEdit *m_masterKey = nullptr;
    QComboBox *m_group = nullptr;
    QGroupBox *m_restrictions = nullptr;
    QCheckBox *m_localSales = nullptr;
    QCheckBox *m_deliverySales = nullptr;
    QCheckBox *m_enabled = nullptr;
    QLineEdit *m_fullName = nullptr;
    QLineEdit *m_identity = nullptr;
    QLineEdit *m_phone1 = nullptr;
    QLineEdit *m_phone2 = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_email = nullptr;
    QPlainTextEdit *m_remarks = nullptr;
    QString m_keyDigest; // of the master key being saved
};

} // namespace quendra
