#include "SecurityFixture.h"

#include "frame/Db.h"
#include "frame/Helpers.h"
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

const QString OldPasswordWrong = u"La Contraseña Anterior es Incorrecta"_s;
const QString KeyTaken = u"La Clave Maestra especificada ya Pertenece a otro Usuario"_s;

QVariantMap userRow(const QSqlDatabase &db, int id)
{
    QSqlQuery q = run(db, u"SELECT * FROM DAT_USR WHERE ID_USR = ?"_s, {id});
    QVariantMap row;
    if (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i).toUpper(), q.value(i));
    }
    return row;
}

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
    void deletion_data();
    void deletion();
    void deletionAfterPurge();
    void badInput();
    void searchForMissingIdLeavesList();

private:
    UserEditor *startEditing(int actingUser, int target);
    std::unique_ptr<SecurityFixture> f;
    int m_auditor = 0;    // group 2
    int m_supervisor = 0; // group 3, password "super1"
    int m_waiter = 0;     // group 5, password "mesero1"
    int m_admin2 = 0;     // a second administrator
};

void UsersTest::init()
{
    f = std::make_unique<SecurityFixture>();
    if (!f->unavailable().isEmpty())
        return;
    m_auditor = f->folder().addUser(u"AUDITOR"_s, u"audit1"_s, 2);
    m_supervisor = f->folder().addUser(u"SUPER"_s, u"super1"_s, 3, true, u"LLAVE-SUPER"_s);
    m_waiter = f->folder().addUser(u"MESERO"_s, u"mesero1"_s, 5);
    m_admin2 = f->folder().addUser(u"ADMIN2"_s, u"admin2"_s, 1);
}

void UsersTest::cleanup()
{
    f.reset();
}

UserEditor *UsersTest::startEditing(int actingUser, int target)
{
    f->startAs(actingUser);
    UserList &list = f->openUserList();
    if (!list.moveToKey(target))
        return nullptr;
    list.editCurrent();
    return f->editor();
}

void UsersTest::menuOpensListOnce()
{
    REQUIRE_FIXTURE(*f);
    SecurityMainWindow &main = f->startAs(m_waiter);
    QVERIFY(main.Usuarios2()->isEnabled());
    main.openUserList();
    QPointer<UserList> list = main.userList();
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), u"Mantenimiento - Usuarios"_s);
    QVERIFY(!main.Usuarios2()->isEnabled());
    list->openSearch();
    QVERIFY(!list->searchEntry()->isEnabled());
    QCOMPARE(list->searchWindow()->objectName(), u"TfrmBus_USR"_s);
    QCOMPARE(list->searchWindow()->windowTitle(), u"Buscar - Usuario"_s);
    list->close();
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
    QCOMPARE(columns.indexOf(u"CNT_USR"_s), -1);
    QCOMPARE(columns.indexOf(u"CVM_USR"_s), -1);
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
    QTest::addColumn<int>("savedGroup");
    QTest::addColumn<int>("savedSales");
    QTest::newRow("administrator picks any group") << 1 << true << true << 3 << 1;
    QTest::newRow("auditor: group 2, no sales rights") << 2 << false << false << 2 << 0;
    QTest::newRow("supervisor: group 2 with sales rights") << 3 << false << true << 2 << 1;
    QTest::newRow("waiter: group 2 with sales rights") << 5 << false << true << 2 << 1;
}

void UsersTest::creationByGroup()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, actingGroup);
    QFETCH(bool, groupChoosable);
    QFETCH(bool, restrictions);
    QFETCH(int, savedGroup);
    QFETCH(int, savedSales);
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
    QVERIFY(!list.isEnabled());
    QCOMPARE(editor->cbxGrupo()->isEnabled(), groupChoosable);
    QCOMPARE(editor->gbxRestricciones()->isEnabled(), restrictions);
    QVERIFY(editor->chxEstado()->isEnabled());
    QVERIFY(editor->chxEstado()->isChecked());
    QCOMPARE(editor->cbxGrupo()->currentData().toInt(), 2);

    // Typed as a user would: disabled controls ignore the input.
    QTest::keyClicks(editor->txtUsuario(), u"nuevo"_s);
    QTest::keyClick(editor->cbxGrupo(), Qt::Key_Down);
    QTest::keyClick(editor->chxVentasLocales(), Qt::Key_Space);
    QTest::keyClick(editor->chxVentasDelivery(), Qt::Key_Space);
    editor->txtNContrasena()->setText(u"clave1"_s);
    editor->txtCContrasena()->setText(u"clave1"_s);
    editor->acceptChanges();
    QCOMPARE(f->messages().texts(), QStringList());
    QVERIFY(list.isEnabled());

    const int id = scalar(f->db(), u"SELECT ID_USR FROM DAT_USR WHERE USN_USR = 'NUEVO'"_s).toInt();
    QVERIFY(id > 0);
    const QVariantMap row = userRow(f->db(), id);
    QCOMPARE(row.value(u"COD_USG"_s).toInt(), savedGroup);
    QCOMPARE(row.value(u"EVL_USR"_s).toInt(), savedSales);
    QCOMPARE(row.value(u"EVD_USR"_s).toInt(), savedSales);
    QCOMPARE(row.value(u"EST_USR"_s).toInt(), 1);
    QCOMPARE(row.value(u"CDL_USR"_s).toString(), u"   -       - "_s);
    QVERIFY(row.value(u"COD_EDM"_s).toInt() >= 1);
    const QString stored = row.value(u"CNT_USR"_s).toString();
    QVERIFY(Secrets::isHash(stored));
    QCOMPARE(Secrets::verify(u"clave1"_s, stored), Secrets::Match::Yes);
    QSqlQuery log = run(f->db(), u"SELECT COD_USR FROM USR_BTR WHERE ACC_BTR = ?"_s,
                        {u"Creacion de Usuario"_s});
    QVERIFY(log.next());
    QCOMPARE(log.value(0).toInt(), acting);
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
    UserEditor *editor = startEditing(ids.value(acting), ids.value(target));
    if (!refusal.isEmpty()) {
        QVERIFY(!editor);
        QVERIFY(f->messages().saw(Kind::Information, refusal));
        QVERIFY(f->main().userList()->isEnabled());
        return;
    }
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"Usuarios - Edicion"_s);
    QCOMPARE(editor->cbxGrupo()->isEnabled(), unlocked);
    QCOMPARE(editor->chxEstado()->isEnabled(), unlocked);
    QCOMPARE(editor->gbxRestricciones()->isEnabled(), unlocked);
    QCOMPARE(editor->rules().oldPasswordRequired, oldPassword);
}

void UsersTest::generalAdministratorKeepsGroupAndRights()
{
    REQUIRE_FIXTURE(*f);
    run(f->db(), u"UPDATE DAT_USR SET EVL_USR = 1, EVD_USR = 0 WHERE ID_USR = 1"_s);
    UserEditor *editor = startEditing(1, 1);
    QVERIFY(editor);
    QTest::keyClick(editor->cbxGrupo(), Qt::Key_Down);
    QTest::keyClick(editor->chxEstado(), Qt::Key_Space);
    QTest::keyClick(editor->chxVentasDelivery(), Qt::Key_Space);
    editor->txtNombre()->setText(u"JEFE"_s);
    editor->acceptChanges();
    QCOMPARE(f->messages().texts(), QStringList());
    const QVariantMap row = userRow(f->db(), 1);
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
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("no user name") << QString() << u"a"_s << u"b"_s << int(Kind::Information)
                                  << u"Tiene que especificar un Nombre de Usuario"_s;
    QTest::newRow("passwords differ") << u"PEDRO"_s << u"abc"_s << u"abd"_s << int(Kind::Error)
                                      << u"Las Contraseñas no Coinciden"_s;
    QTest::newRow("confirmation missing") << u"PEDRO"_s << u"abc"_s << QString() << int(Kind::Error)
                                          << u"Las Contraseñas no Coinciden"_s;
}

void UsersTest::editorChecks()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, userName);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(int, kind);
    QFETCH(QString, message);
    f->startAs(1);
    f->openUserList().addNew();
    UserEditor *editor = f->editor();
    editor->txtUsuario()->setText(userName);
    editor->txtNContrasena()->setText(newPassword);
    editor->txtCContrasena()->setText(confirmation);
    editor->txtNombre()->setText(u"PEDRO PEREZ"_s);
    const int users = f->userCount();
    editor->acceptChanges();
    QCOMPARE(f->messages().shown.size(), 1);
    QVERIFY(f->messages().saw(Kind(kind), message));
    // Refused: the window stays with everything typed.
    QVERIFY(f->editor() == editor && editor->isVisible());
    QCOMPARE(editor->txtNContrasena()->text(), newPassword);
    QCOMPARE(editor->txtNombre()->text(), u"PEDRO PEREZ"_s);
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
    QTest::newRow("empty stored, empty typed") << u"super"_s << QString() << QString() << true;
    QTest::newRow("empty stored, something typed") << u"super"_s << QString() << u"x"_s << false;
    QTest::newRow("administrator never needs it") << u"admin"_s << u"vieja1"_s << QString() << true;
}

void UsersTest::oldPasswordRule()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, acting);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    const int target = f->folder().addUser(u"CAJERO"_s, stored, 4);
    UserEditor *editor = startEditing(acting == u"admin"_s ? 1 : m_supervisor, target);
    QVERIFY(editor);
    editor->txtContrasena()->setText(typed);
    editor->txtNContrasena()->setText(u"nueva1"_s);
    editor->txtCContrasena()->setText(u"nueva1"_s);
    editor->acceptChanges();
    const QString now = userRow(f->db(), target).value(u"CNT_USR"_s).toString();
    if (accepted) {
        QCOMPARE(f->messages().texts(), QStringList());
        QCOMPARE(Secrets::verify(u"nueva1"_s, now), Secrets::Match::Yes);
        QCOMPARE(f->folder().logCount(u"Modificacion de Usuario"_s), 1);
    } else {
        QCOMPARE(f->messages().texts(), QStringList{OldPasswordWrong});
        QVERIFY(f->messages().saw(Kind::Error, OldPasswordWrong));
        QVERIFY(editor->isVisible());
        QCOMPARE(Secrets::verify(u"nueva1"_s, now), Secrets::Match::No);
        QCOMPARE(f->folder().logCount(u"Modificacion de Usuario"_s), 0);
    }
}

void UsersTest::masterKeys_data()
{
    QTest::addColumn<QString>("target"); // "new", "super" (owns LLAVE-SUPER) or "waiter"
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("new user, key of another") << u"new"_s << u"LLAVE-SUPER"_s << false;
    QTest::newRow("new user, free key") << u"new"_s << u"LLAVE-NUEVA"_s << true;
    QTest::newRow("another user's key") << u"waiter"_s << u"LLAVE-SUPER"_s << false;
    QTest::newRow("own key typed again") << u"super"_s << u"LLAVE-SUPER"_s << true;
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
    } else {
        id = target == u"super"_s ? m_supervisor : m_waiter;
        editor = startEditing(1, id);
    }
    QVERIFY(editor);
    editor->txtClaveMaestra()->setText(key);
    editor->acceptChanges();
    if (!accepted) {
        QCOMPARE(f->messages().texts(), QStringList{KeyTaken});
        QVERIFY(editor->isVisible());
        return;
    }
    QCOMPARE(f->messages().texts(), QStringList());
    if (!id)
        id = scalar(f->db(), u"SELECT ID_USR FROM DAT_USR WHERE USN_USR = 'CON LLAVE'"_s).toInt();
    const QString stored = userRow(f->db(), id).value(u"CVM_USR"_s).toString();
    QVERIFY(Secrets::isHash(stored));
    QVERIFY(!stored.contains(key));
    QCOMPARE(Secrets::verify(key, stored), Secrets::Match::Yes);
}

void UsersTest::emptySecretsKeepStoredValues()
{
    REQUIRE_FIXTURE(*f);
    const QVariantMap before = userRow(f->db(), m_supervisor);
    UserEditor *editor = startEditing(1, m_supervisor);
    editor->txtEmail()->setText(u"super@example.com"_s);
    editor->acceptChanges();
    const QVariantMap after = userRow(f->db(), m_supervisor);
    QCOMPARE(after.value(u"EML_USR"_s).toString(), u"super@example.com"_s);
    QCOMPARE(after.value(u"CNT_USR"_s), before.value(u"CNT_USR"_s));
    QCOMPARE(after.value(u"CVM_USR"_s), before.value(u"CVM_USR"_s));
    QVERIFY(after.value(u"COD_EDM"_s) != before.value(u"COD_EDM"_s));
}

void UsersTest::deletion_data()
{
    QTest::addColumn<QString>("acting");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    const QString hasLog =
        u"Este Usuario no se puede eliminar, porque\r\ntiene Acciones Registradas."_s;
    QTest::newRow("unused user, Yes") << u"admin"_s << u"waiter"_s << true << QString() << true;
    QTest::newRow("unused user, No") << u"admin"_s << u"waiter"_s << false << QString() << false;
    QTest::newRow("user with log entries") << u"admin"_s << u"logged"_s << true << hasLog << false;
    QTest::newRow("the logged-in user") << u"admin"_s << u"admin"_s << true << hasLog << false;
    QTest::newRow("not an administrator")
        << u"super"_s << u"waiter"_s << true
        << u"Tiene que pertenecer al Grupo de Administradores para poder eleminar a un Usuario"_s
        << false;
}

void UsersTest::deletion()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, acting);
    QFETCH(QString, target);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    f->addLog(m_auditor, u"Inicio de Sesion en, Ventas"_s, SecurityFixture::Today);
    const int targetId = target == u"waiter"_s ? m_waiter : target == u"logged"_s ? m_auditor : 1;
    f->startAs(acting == u"admin"_s ? 1 : m_supervisor);
    UserList &list = f->openUserList();
    QVERIFY(list.moveToKey(targetId));
    f->messages().answers = {answer};
    list.deleteCurrent();
    if (message.isEmpty()) {
        QCOMPARE(f->messages().shown.size(), 1);
        QVERIFY(f->messages().saw(Kind::Confirmation,
                                  u"Esta seguro que quiere eleminar este Usuario?\r\nMESERO"_s));
    } else {
        QCOMPARE(f->messages().texts(), QStringList{message});
        QCOMPARE(f->messages().shown.first().first, Kind::Error);
    }
    const bool exists = userRow(f->db(), targetId).contains(u"ID_USR"_s);
    QCOMPARE(exists, !deleted);
    QCOMPARE(list.rowCount(), f->userCount());
}

void UsersTest::deletionAfterPurge()
{
    REQUIRE_FIXTURE(*f);
    f->addLog(m_auditor, u"Inicio de Sesion en, Ventas"_s, QDate(2014, 12, 31));
    f->startAs(1);
    UserList &list = f->openUserList();
    QVERIFY(list.moveToKey(m_auditor));
    list.deleteCurrent();
    QVERIFY(userRow(f->db(), m_auditor).contains(u"ID_USR"_s));

    UserLogQuery *query = f->openLogQuery();
    QVERIFY(query);
    query->purgeOldEntries();
    f->messages().clear();
    list.moveToKey(m_auditor);
    list.deleteCurrent();
    QVERIFY(f->messages().saw(Kind::Confirmation,
                              u"Esta seguro que quiere eleminar este Usuario?\r\nAUDITOR"_s));
    QVERIFY(!userRow(f->db(), m_auditor).contains(u"ID_USR"_s));
}

void UsersTest::badInput()
{
    REQUIRE_FIXTURE(*f);
    f->startAs(1);
    f->openUserList().addNew();
    UserEditor *editor = f->editor();
    QTest::keyClicks(editor->txtUsuario(), u"nombredeusuariomuylargo12345"_s);
    QCOMPARE(editor->txtUsuario()->text(), u"NOMBREDEUSUARIOMUYLA"_s);
    QTest::keyClicks(editor->txtClaveMaestra(), u"123456789012345678901234"_s);
    QCOMPARE(editor->txtClaveMaestra()->text().size(), 20);
    editor->txtTelefono1()->setFocus();
    editor->txtTelefono1()->home(false);
    QTest::keyClicks(editor->txtTelefono1(), u"80A9"_s);
    QCOMPARE(editor->txtTelefono1()->text(), u"(809)-"_s);
    editor->acceptChanges();
    QCOMPARE(f->messages().texts(), QStringList{u"El campo Telefono1 esta incompleto"_s});
    QTest::keyClicks(editor->txtTelefono1(), u"5551234"_s);
    editor->acceptChanges();
    QCOMPARE(f->messages().texts().size(), 1);
    const QVariantMap row = userRow(
        f->db(),
        scalar(f->db(), u"SELECT ID_USR FROM DAT_USR WHERE USN_USR = 'NOMBREDEUSUARIOMUYLA'"_s)
            .toInt());
    QCOMPARE(row.value(u"TL1_USR"_s).toString(), u"(809)555-1234"_s);
    QCOMPARE(row.value(u"TL2_USR"_s).toString(), u"(   )   -    "_s);
}

void UsersTest::searchForMissingIdLeavesList()
{
    REQUIRE_FIXTURE(*f);
    f->startAs(1);
    UserList &list = f->openUserList();
    list.moveToKey(m_supervisor);
    list.openSearch();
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
