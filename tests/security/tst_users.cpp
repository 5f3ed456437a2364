/*
 * Exercises the user list and the user editor through a SecurityFixture that is rebuilt for every
 * test and, in init, given an auditor, a supervisor, a waiter and a second administrator besides
 * user 1. Tests start a session as one of these users and open the list or an editor through the
 * fixture. They type or set values, call acceptChanges, and compare the shown messages, the
 * enabled state of controls and the stored DAT_USR row and USR_BTR entries. Covered rules: which
 * group may create or edit whom, when the old password is asked, hashing and uniqueness of master
 * keys, input masks and length limits, and the search window.
 */
#include "SecurityFixture.h"

#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/MasterKeyIndex.h"
#include "frame/Secrets.h"
#include "frame/widgets/SearchWindow.h"
#include "security/UserEditor.h"
#include "security/UserList.h"
#include "security/UserLogQuery.h"
#include "security/UserRules.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

// Compared whole as the only shown message in oldPasswordRule and masterKeys.
const QString OldPasswordWrong = u"La Contraseña Anterior es Incorrecta"_s;
const QString KeyTaken = u"La Clave Maestra especificada ya Pertenece a otro Usuario"_s;

} // namespace

class UsersTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuOpensListOnce();
    void listShowsNoSecrets();
    void creationByGroup_data();
    void creationByGroup();
    void editingRules_data();
    void editingRules();
    void generalAdministratorKeepsGroupAndRights();
    void editorChecks_data();
    void editorChecks();
    void oldPasswordRule_data();
    void oldPasswordRule();
    void masterKeys_data();
    void masterKeys();
    void emptySecretsKeepStoredValues();
    void badInput();
    void searchForMissingIdLeavesList();

private:
    // Rebuilt in init and reset in cleanup, so no test sees another's users or windows.
    std::unique_ptr<SecurityFixture> f;
    int m_auditor = 0;    // group 2
    int m_supervisor = 0; // group 3, password "super1"
    int m_waiter = 0;     // group 5, password "mesero1"
    int m_admin2 = 0;     // a second administrator
};

void UsersTest::init()
{
    f = std::make_unique<SecurityFixture>();
    // With a reason for being unavailable the staff ids stay 0; each test checks REQUIRE_FIXTURE
    // first.
    if (!f->unavailable().isEmpty())
        return;
    const SecurityFixture::Staff staff = f->addStaff();
    m_auditor = staff.auditor;
    m_supervisor = staff.supervisor;
    m_waiter = staff.waiter;
    m_admin2 = staff.admin2;
}

void UsersTest::cleanup()
{
    f.reset();
}

void UsersTest::menuOpensListOnce()
{
    REQUIRE_FIXTURE(*f);
    SecurityMainWindow &main = f->startAs(m_waiter);
    // Even a waiter may open the list; while it is open its menu action is disabled.
    QVERIFY(main.Usuarios2()->isEnabled());
    main.openUserList();
    QPointer<UserList> list = main.userList();
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), u"Mantenimiento - Usuarios"_s);
    QVERIFY(!main.Usuarios2()->isEnabled());
    list->openSearch();
    // While the search window is open the list's search entry is disabled.
    QVERIFY(!list->searchEntry()->isEnabled());
    QCOMPARE(list->searchWindow()->objectName(), u"TfrmBus_USR"_s);
    QCOMPARE(list->searchWindow()->windowTitle(), u"Buscar - Usuario"_s);
    list->close();
    // After close and settle the QPointer must be null and the menu action enabled again.
    SecurityFixture::settle();
    QVERIFY(list.isNull());
    QVERIFY(main.Usuarios2()->isEnabled());
}

void UsersTest::listShowsNoSecrets()
{
    REQUIRE_FIXTURE(*f);
    f->startAs(1);
    UserList &list = f->openUserList();
    const QSqlRecord columns = list.model()->record();
    // The password and master key columns must not be in the list model at all.
    QCOMPARE(columns.indexOf(u"CNT_USR"_s), -1);
    QCOMPARE(columns.indexOf(u"CVM_USR"_s), -1);
    // User 1 plus the four staff users from init.
    QCOMPARE(list.rowCount(), 5);
    QVERIFY(list.moveToKey(m_supervisor));
    QCOMPARE(list.currentValue(u"USG_USR"_s).toString(),
             scalar(f->db(), u"SELECT NOM_USG FROM USR_USG WHERE ID_USG = 3"_s).toString());
}

void UsersTest::creationByGroup_data()
{
    QTest::addColumn<int>("actingGroup");
    QTest::addColumn<bool>("groupChoosable");
    QTest::addColumn<bool>("restrictions");
    QTest::addColumn<int>("shownGroup"); // 0: none chosen yet
    QTest::addColumn<int>("savedGroup");
    QTest::addColumn<int>("savedSales");
    // For the administrator the group combo starts with no choice and the Key_Down typed later
    // picks group 1; other groups get group 2 fixed, and only the auditor's new user gets no sales
    // rights.
    QTest::newRow("administrator picks any group") << 1 << true << true << 0 << 1 << 1;
    QTest::newRow("auditor: group 2, no sales rights") << 2 << false << false << 2 << 2 << 0;
    QTest::newRow("supervisor: group 2 with sales rights") << 3 << false << true << 2 << 2 << 1;
    QTest::newRow("waiter: group 2 with sales rights") << 5 << false << true << 2 << 2 << 1;
}

void UsersTest::creationByGroup()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, actingGroup);
    QFETCH(bool, groupChoosable);
    QFETCH(bool, restrictions);
    QFETCH(int, shownGroup);
    QFETCH(int, savedGroup);
    QFETCH(int, savedSales);
    // Maps the acting group to the user of that group made in init; user 1 is the administrator.
    const int acting = actingGroup == 1   ? 1
                       : actingGroup == 2 ? m_auditor
                       : actingGroup == 3 ? m_supervisor
                                          : m_waiter;
    f->startAs(acting);
    UserList &list = f->openUserList();
    list.addNew();
    UserEditor *editor = f->editor();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"Usuarios - Creacion"_s);
    // The list is disabled while the editor is open and enabled again once the editor accepts.
    QVERIFY(!list.isEnabled());
    QCOMPARE(editor->cbxGrupo()->isEnabled(), groupChoosable);
    QCOMPARE(editor->gbxRestricciones()->isEnabled(), restrictions);
    // A new user starts enabled, and the state checkbox can be changed by any group.
    QVERIFY(editor->chxEstado()->isEnabled());
    QVERIFY(editor->chxEstado()->isChecked());
    QCOMPARE(editor->cbxGrupo()->currentData().toInt(), shownGroup);
    // The old password is asked only when a password is changed under that rule.
    QVERIFY(!editor->txtContrasena()->isVisible());
    QCOMPARE(editor->focusWidget(), editor->txtUsuario());

    // Typed as a user would: disabled controls ignore the input.
    QTest::keyClicks(editor->txtUsuario(), u"nuevo"_s);
    QTest::keyClicks(editor->txtNombre(), u"Nuevo Usuario"_s);
    // Keys reach only enabled controls: the group changes only for the administrator, and the
    // sales boxes get checked only where restrictions are enabled, which gives savedSales.
    QTest::keyClick(editor->cbxGrupo(), Qt::Key_Down);
    QTest::keyClick(editor->chxVentasLocales(), Qt::Key_Space);
    QTest::keyClick(editor->chxVentasDelivery(), Qt::Key_Space);
    editor->txtNContrasena()->setText(u"clave123"_s);
    editor->txtCContrasena()->setText(u"clave123"_s);
    editor->acceptChanges();
    QCOMPARE(f->messages().texts(), QStringList());
    QVERIFY(list.isEnabled());

    // The name was typed in lower case and is looked up stored in upper case.
    const int id = scalar(f->db(), u"SELECT ID_USR FROM DAT_USR WHERE USN_USR = 'NUEVO'"_s).toInt();
    QVERIFY(id > 0);
    const QVariantMap row = f->userRow(id);
    QCOMPARE(row.value(u"COD_USG"_s).toInt(), savedGroup);
    QCOMPARE(row.value(u"EVL_USR"_s).toInt(), savedSales);
    QCOMPARE(row.value(u"EVD_USR"_s).toInt(), savedSales);
    QCOMPARE(row.value(u"EST_USR"_s).toInt(), 1);
    // A phone-like field left empty is stored as its blank pattern, not as an empty string.
    QCOMPARE(row.value(u"CDL_USR"_s).toString(), u"   -       - "_s);
    QVERIFY(row.value(u"COD_EDM"_s).toInt() >= 1);
    const QString stored = row.value(u"CNT_USR"_s).toString();
    QVERIFY(Secrets::isHash(stored));
    // The password is stored as a hash that verifies against the typed text.
    QCOMPARE(Secrets::verify(u"clave123"_s, stored), Secrets::Match::Yes);
    QSqlQuery log = run(f->db(), u"SELECT COD_USR FROM USR_BTR WHERE ACC_BTR = ?"_s,
                        {u"Creacion de Usuario"_s});
    QVERIFY(log.next());
    // The creation is logged under the acting user, not the new one.
    QCOMPARE(log.value(0).toInt(), acting);
    // After saving, the list's current row is the new user.
    QCOMPARE(list.currentKey().toInt(), id);
}

void UsersTest::editingRules_data()
{
    QTest::addColumn<QString>("acting");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("unlocked"); // group, "Habiltado" and "Restricciones"
    QTest::addColumn<bool>("oldPassword");
    const QString onlyGeneral =
        u"Solo el Administrador General del Sistema Puede EDITARSE a si Mismo"_s;
    // User 1 may edit itself but its group, state and restrictions stay locked.
    QTest::newRow("user 1 edits self") << u"admin"_s << u"admin"_s << QString() << false << false;
    QTest::newRow("other administrator on user 1")
        << u"admin2"_s << u"admin"_s << onlyGeneral << false << false;
    QTest::newRow("supervisor on user 1")
        << u"super"_s << u"admin"_s << onlyGeneral << false << false;
    QTest::newRow("supervisor on an administrator")
        << u"super"_s << u"admin2"_s << u"Solo un Administrador Puede EDITAR a Otro"_s << false
        << false;
    QTest::newRow("administrator on an administrator")
        << u"admin"_s << u"admin2"_s << QString() << true << false;
    QTest::newRow("administrator on a waiter")
        << u"admin2"_s << u"waiter"_s << QString() << true << false;
    // The auditor and the waiter must give the old password; administrators never do.
    QTest::newRow("auditor on a waiter")
        << u"auditor"_s << u"waiter"_s << QString() << false << true;
    QTest::newRow("waiter on self") << u"waiter"_s << u"waiter"_s << QString() << false << true;
}

void UsersTest::editingRules()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, acting);
    QFETCH(QString, target);
    QFETCH(QString, refusal);
    QFETCH(bool, unlocked);
    QFETCH(bool, oldPassword);
    const QHash<QString, int> ids = {{u"admin"_s, 1},
                                     {u"admin2"_s, m_admin2},
                                     {u"super"_s, m_supervisor},
                                     {u"auditor"_s, m_auditor},
                                     {u"waiter"_s, m_waiter}};
    // editUser returns null when the edit is refused.
    UserEditor *editor = f->editUser(ids.value(acting), ids.value(target));
    if (!refusal.isEmpty()) {
        QVERIFY(!editor);
        QVERIFY(f->messages().saw(Kind::Information, refusal));
        // After a refusal the list is usable again.
        QVERIFY(f->main().userList()->isEnabled());
        return;
    }
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"Usuarios - Edicion"_s);
    QCOMPARE(editor->cbxGrupo()->isEnabled(), unlocked);
    QCOMPARE(editor->chxEstado()->isEnabled(), unlocked);
    QCOMPARE(editor->gbxRestricciones()->isEnabled(), unlocked);
    QCOMPARE(editor->rules().oldPasswordRequired, oldPassword);
    QCOMPARE(editor->txtContrasena()->isVisible(), oldPassword);
}

void UsersTest::generalAdministratorKeepsGroupAndRights()
{
    REQUIRE_FIXTURE(*f);
    // Gives user 1 local sales right but no delivery right, to see whether the edit below changes
    // them.
    run(f->db(), u"UPDATE DAT_USR SET EVL_USR = 1, EVD_USR = 0 WHERE ID_USR = 1"_s);
    UserEditor *editor = f->editUser(1, 1);
    QVERIFY(editor);
    // Tries to change group, state and delivery right; only the name may reach the stored row.
    QTest::keyClick(editor->cbxGrupo(), Qt::Key_Down);
    QTest::keyClick(editor->chxEstado(), Qt::Key_Space);
    QTest::keyClick(editor->chxVentasDelivery(), Qt::Key_Space);
    editor->txtNombre()->setText(u"JEFE"_s);
    editor->acceptChanges();
    QCOMPARE(f->messages().texts(), QStringList());
    const QVariantMap row = f->userRow(1);
    QCOMPARE(row.value(u"NMR_USR"_s).toString(), u"JEFE"_s);
    QCOMPARE(row.value(u"COD_USG"_s).toInt(), 1);
    QCOMPARE(row.value(u"EST_USR"_s).toInt(), 1);
    QCOMPARE(row.value(u"EVL_USR"_s).toInt(), 1);
    QCOMPARE(row.value(u"EVD_USR"_s).toInt(), 0);
    QCOMPARE(f->folder().logCount(u"Modificacion de Usuario"_s), 1);
}

void UsersTest::editorChecks_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<int>("group"); // 0: none chosen
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const QString pedro = u"PEDRO PEREZ"_s;
    const QString good = u"clave123"_s;
    // Checks run in order: a missing user name is reported even though the passwords also differ.
    QTest::newRow("no user name") << QString() << u"a"_s << u"b"_s << pedro << 3
                                  << int(Kind::Information)
                                  << u"Tiene que especificar un Nombre de Usuario"_s;
    QTest::newRow("passwords differ") << u"PEDRO"_s << u"abc"_s << u"abd"_s << pedro << 3
                                      << int(Kind::Error) << u"Las Contraseñas no Coinciden"_s;
    // An empty confirmation counts as a mismatch, reported as an Error before the length check,
    // since abc is also short.
    QTest::newRow("confirmation missing") << u"PEDRO"_s << u"abc"_s << QString() << pedro << 3
                                          << int(Kind::Error) << u"Las Contraseñas no Coinciden"_s;
    const QString tooShort = u"La Contraseña tiene que tener al menos 8 caracteres"_s;
    QTest::newRow("no password") << u"PEDRO"_s << QString() << QString() << pedro << 3
                                 << int(Kind::Information) << tooShort;
    QTest::newRow("seven characters") << u"PEDRO"_s << u"clave12"_s << u"clave12"_s << pedro << 3
                                      << int(Kind::Information) << tooShort;
    // A full name of spaces counts as missing.
    QTest::newRow("no full name") << u"PEDRO"_s << good << good << u"  "_s << 3
                                  << int(Kind::Information)
                                  << u"Tiene que especificar el Nombre Completo"_s;
    QTest::newRow("no group") << u"PEDRO"_s << good << good << pedro << 0 << int(Kind::Information)
                              << u"Tiene que especificar un Grupo"_s;
}

void UsersTest::editorChecks()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, userName);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, fullName);
    QFETCH(int, group);
    QFETCH(int, kind);
    QFETCH(QString, message);
    f->startAs(1);
    f->openUserList().addNew();
    UserEditor *editor = f->editor();
    editor->txtUsuario()->setText(userName);
    editor->txtNContrasena()->setText(newPassword);
    editor->txtCContrasena()->setText(confirmation);
    editor->txtNombre()->setText(fullName);
    // findData returns -1 when no item holds the group, and index -1 leaves the combo with no
    // choice.
    editor->cbxGrupo()->setCurrentIndex(editor->cbxGrupo()->findData(group));
    const int users = f->userCount();
    editor->acceptChanges();
    QCOMPARE(f->messages().shown.size(), 1);
    QVERIFY(f->messages().saw(Kind(kind), message));
    // Refused: the window stays with everything typed.
    QVERIFY(f->editor() == editor && editor->isVisible());
    QCOMPARE(editor->txtNContrasena()->text(), newPassword);
    QCOMPARE(editor->txtNombre()->text(), fullName);
    QCOMPARE(f->userCount(), users);
    QCOMPARE(f->folder().logCount(u"Creacion de Usuario"_s), 0);
}

void UsersTest::oldPasswordRule_data()
{
    QTest::addColumn<QString>("acting");
    QTest::addColumn<QString>("stored"); // the target's password
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("supervisor types the right one")
        << u"super"_s << u"vieja1"_s << u"vieja1"_s << true;
    QTest::newRow("supervisor types a wrong one")
        << u"super"_s << u"vieja1"_s << u"otra"_s << false;
    QTest::newRow("supervisor leaves it empty") << u"super"_s << u"vieja1"_s << QString() << false;
    // An empty stored password accepts only an empty old password; anything typed is refused.
    QTest::newRow("empty stored, empty typed") << u"super"_s << QString() << QString() << true;
    QTest::newRow("empty stored, something typed") << u"super"_s << QString() << u"x"_s << false;
    // The administrator saves without typing the old password.
    QTest::newRow("administrator never needs it") << u"admin"_s << u"vieja1"_s << QString() << true;
}

void UsersTest::oldPasswordRule()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, acting);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // A group 4 target whose stored password is the row's value.
    const int target = f->folder().addUser(u"CAJERO"_s, stored, 4);
    UserEditor *editor = f->editUser(acting == u"admin"_s ? 1 : m_supervisor, target);
    QVERIFY(editor);
    editor->txtContrasena()->setText(typed);
    editor->txtNContrasena()->setText(u"nueva123"_s);
    editor->txtCContrasena()->setText(u"nueva123"_s);
    editor->acceptChanges();
    // Read after saving so both branches can check whether nueva123 was stored.
    const QString now = f->userRow(target).value(u"CNT_USR"_s).toString();
    if (accepted) {
        QCOMPARE(f->messages().texts(), QStringList());
        QCOMPARE(Secrets::verify(u"nueva123"_s, now), Secrets::Match::Yes);
        QCOMPARE(f->folder().logCount(u"Modificacion de Usuario"_s), 1);
    } else {
        QCOMPARE(f->messages().texts(), QStringList{OldPasswordWrong});
        QVERIFY(f->messages().saw(Kind::Error, OldPasswordWrong));
        QVERIFY(editor->isVisible());
        // On refusal the stored password is unchanged and no modification is logged.
        QCOMPARE(Secrets::verify(u"nueva123"_s, now), Secrets::Match::No);
        QCOMPARE(f->folder().logCount(u"Modificacion de Usuario"_s), 0);
    }
}

void UsersTest::masterKeys_data()
{
    QTest::addColumn<QString>("target"); // "new", "super" (owns LLAVE-SUPER) or "waiter"
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    // A key already owned by the supervisor is refused for a new user and for the waiter.
    QTest::newRow("new user, key of another") << u"new"_s << u"LLAVE-SUPER"_s << false;
    QTest::newRow("new user, free key") << u"new"_s << u"LLAVE-NUEVA"_s << true;
    QTest::newRow("another user's key") << u"waiter"_s << u"LLAVE-SUPER"_s << false;
    QTest::newRow("own key typed again") << u"super"_s << u"LLAVE-SUPER"_s << true;
    // A key differing only in case from LLAVE-SUPER is accepted, so ownership is compared
    // case-sensitively.
    QTest::newRow("key that differs in case") << u"waiter"_s << u"llave-super"_s << true;
}

void UsersTest::masterKeys()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, target);
    QFETCH(QString, key);
    QFETCH(bool, accepted);
    // A legacy-stored key is checked as well.
    run(f->db(), u"UPDATE DAT_USR SET CVM_USR = ? WHERE ID_USR = ?"_s,
        {encriptar_clave(u"LLAVE-VIEJA"_s), m_auditor});
    UserEditor *editor = nullptr;
    int id = 0;
    if (target == u"new"_s) {
        f->startAs(1);
        f->openUserList().addNew();
        editor = f->editor();
        editor->txtUsuario()->setText(u"CON LLAVE"_s);
        // Fills the other required fields so only the master key decides acceptance.
        SecurityFixture::fillRequired(editor);
    } else {
        id = target == u"super"_s ? m_supervisor : m_waiter;
        editor = f->editUser(1, id);
    }
    QVERIFY(editor);
    editor->txtClaveMaestra()->setText(key);
    editor->acceptChanges();
    if (!accepted) {
        // The refusal is the only message and the editor stays open.
        QCOMPARE(f->messages().texts(), QStringList{KeyTaken});
        QVERIFY(editor->isVisible());
        return;
    }
    QCOMPARE(f->messages().texts(), QStringList());
    if (!id)
        id = scalar(f->db(), u"SELECT ID_USR FROM DAT_USR WHERE USN_USR = 'CON LLAVE'"_s).toInt();
    const QString stored = f->userRow(id).value(u"CVM_USR"_s).toString();
    QVERIFY(Secrets::isHash(stored));
    // The stored value is a hash that does not contain the key in clear text.
    QVERIFY(!stored.contains(key));
    QCOMPARE(Secrets::verify(key, stored), Secrets::Match::Yes);
    // Its digest finds it, and keeps it from being given to another user.
    QCOMPARE(MasterKeyIndex::holder(f->db(), MasterKeyIndex::digestOf(key)), id);
}

void UsersTest::emptySecretsKeepStoredValues()
{
    REQUIRE_FIXTURE(*f);
    // Read before editing so the stored hashes can be compared after a save with empty secret
    // fields.
    const QVariantMap before = f->userRow(m_supervisor);
    UserEditor *editor = f->editUser(1, m_supervisor);
    editor->txtEmail()->setText(u"super@example.com"_s);
    editor->acceptChanges();
    const QVariantMap after = f->userRow(m_supervisor);
    QCOMPARE(after.value(u"EML_USR"_s).toString(), u"super@example.com"_s);
    // Empty password and master key fields keep both stored values, while the email is saved and
    // COD_EDM changes.
    QCOMPARE(after.value(u"CNT_USR"_s), before.value(u"CNT_USR"_s));
    QCOMPARE(after.value(u"CVM_USR"_s), before.value(u"CVM_USR"_s));
    QVERIFY(after.value(u"COD_EDM"_s) != before.value(u"COD_EDM"_s));
}

void UsersTest::badInput()
{
    REQUIRE_FIXTURE(*f);
    f->startAs(1);
    f->openUserList().addNew();
    UserEditor *editor = f->editor();
    SecurityFixture::fillRequired(editor);
    QTest::keyClicks(editor->txtUsuario(), u"nombredeusuariomuylargo12345"_s);
    // The user name is upper-cased and cut at 20 characters: NOMBREDEUSUARIOMUYLA is 20 long.
    QCOMPARE(editor->txtUsuario()->text(), u"NOMBREDEUSUARIOMUYLA"_s);
    QTest::keyClicks(editor->txtClaveMaestra(), u"123456789012345678901234"_s);
    // The master key field also stops at 20 characters.
    QCOMPARE(editor->txtClaveMaestra()->text().size(), 20);
    editor->txtTelefono1()->setFocus();
    editor->txtTelefono1()->home(false);
    // The phone mask takes digits only: in 80A9 the A is dropped, leaving (809)- with the rest
    // unfilled.
    QTest::keyClicks(editor->txtTelefono1(), u"80A9"_s);
    QCOMPARE(editor->txtTelefono1()->text(), u"(809)-"_s);
    editor->acceptChanges();
    // An incomplete phone refuses the save with this message.
    QCOMPARE(f->messages().texts(), QStringList{u"El campo Telefono1 esta incompleto"_s});
    QTest::keyClicks(editor->txtTelefono1(), u"5551234"_s);
    editor->acceptChanges();
    // The seven added digits complete the phone, so the second save adds no message.
    QCOMPARE(f->messages().texts().size(), 1);
    const QVariantMap row = f->userRow(
        scalar(f->db(), u"SELECT ID_USR FROM DAT_USR WHERE USN_USR = 'NOMBREDEUSUARIOMUYLA'"_s)
            .toInt());
    QCOMPARE(row.value(u"TL1_USR"_s).toString(), u"(809)555-1234"_s);
    // The untouched second phone is stored as its blank pattern.
    QCOMPARE(row.value(u"TL2_USR"_s).toString(), u"(   )   -    "_s);
}

void UsersTest::searchForMissingIdLeavesList()
{
    REQUIRE_FIXTURE(*f);
    f->startAs(1);
    UserList &list = f->openUserList();
    list.moveToKey(m_supervisor);
    list.openSearch();
    // Searching for an id that does not exist leaves the current row on the supervisor and shows
    // no message; an existing id moves to it.
    list.searchWindow()->number()->setValue(999);
    list.searchWindow()->runSearch();
    QCOMPARE(list.currentKey().toInt(), m_supervisor);
    list.searchWindow()->number()->setValue(m_waiter);
    list.searchWindow()->runSearch();
    QCOMPARE(list.currentKey().toInt(), m_waiter);
    QVERIFY(f->messages().shown.isEmpty());
}

QTEST_MAIN(UsersTest)
#include "tst_users.moc"
