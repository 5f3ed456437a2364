// What keeps the users' table honest: one user per name, the general
// administrator never deleted and every deletion logged, each field as wide as
// its column.
#include "SecurityFixture.h"

#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/InstallSettings.h"
#include "security/UserEditor.h"
#include "security/UserList.h"
#include "security/UserLogQuery.h"
#include "security/UserStore.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

// The program's exact texts; the checks compare them character for character.
const QString NameTaken = u"El Nombre de Usuario especificado ya Pertenece a otro Usuario"_s;
const QString NoName = u"Tiene que especificar un Nombre de Usuario"_s;
const QString GeneralStays = u"El Administrador General del Sistema no se puede eliminar"_s;
// The CRLF is part of the expected text.
const QString HasLog =
    u"Este Usuario no se puede eliminar, porque\r\ntiene Acciones Registradas."_s;

} // namespace

// init() gives each test row a fresh fixture with four staff users, and cleanup() drops it, so no
// data carries between rows.
class UserIntegrityTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void userNamesAreUnique_data();
    void userNamesAreUnique();
    void nameKeyHoldsForEveryStation();
    void deletion_data();
    void deletion();
    void deletionAfterPurge();
    void deletionDecidedInOneStatement_data();
    void deletionDecidedInOneStatement();
    void fieldsFitTheirColumns_data();
    void fieldsFitTheirColumns();

private:
    // Another workstation's connection to the same database.
    QSqlDatabase otherStation() const;

    std::unique_ptr<SecurityFixture> f;
    int m_auditor = 0;
    int m_supervisor = 0;
    int m_waiter = 0;
    int m_admin2 = 0;
};

void UserIntegrityTest::init()
{
    f = std::make_unique<SecurityFixture>();
    if (!f->unavailable().isEmpty())
        return;
    const SecurityFixture::Staff staff = f->addStaff();
    m_auditor = staff.auditor;
    m_supervisor = staff.supervisor;
    m_waiter = staff.waiter;
    m_admin2 = staff.admin2;
}

void UserIntegrityTest::cleanup()
{
    f.reset();
}

// A second connection, under its own name, to the same database, acting as another workstation.
QSqlDatabase UserIntegrityTest::otherStation() const
{
    const QString wdir = f->folder().wdir();
    return openSharedDatabase(u"other_station"_s, InstallSettings::load(wdir), wdir,
                              f->folder().dataSourceName());
}

void UserIntegrityTest::deletion_data()
{
    QTest::addColumn<QString>("acting");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    // acting and target are keys into the id table in deletion(). An empty message means only the
    // confirmation is expected.
    QTest::newRow("unused user, Yes") << u"admin"_s << u"waiter"_s << true << QString() << true;
    QTest::newRow("unused user, No") << u"admin"_s << u"waiter"_s << false << QString() << false;
    // 'logged' is the auditor, who gets a log entry at the start of deletion().
    QTest::newRow("user with log entries") << u"admin"_s << u"logged"_s << true << HasLog << false;
    // Logging in through startAs writes a log entry for admin2, so deleting itself meets HasLog.
    QTest::newRow("the logged-in user") << u"admin2"_s << u"admin2"_s << true << HasLog << false;
    // User 1 has no log entries here, yet stays.
    QTest::newRow("the general administrator")
        << u"admin2"_s << u"admin"_s << true << GeneralStays << false;
    // The supervisor is not an administrator, so the refusal comes before any confirmation.
    QTest::newRow("not an administrator")
        << u"super"_s << u"waiter"_s << true
        << u"Tiene que pertenecer al Grupo de Administradores para poder eleminar a un Usuario"_s
        << false;
}

void UserIntegrityTest::deletion()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, acting);
    QFETCH(QString, target);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    // The auditor's only action, dated today.
    f->addLog(m_auditor, u"Inicio de Sesion en, Ventas"_s, SecurityFixture::Today);
    const QHash<QString, int> ids = {{u"admin"_s, 1},
                                     {u"admin2"_s, m_admin2},
                                     {u"super"_s, m_supervisor},
                                     {u"logged"_s, m_auditor},
                                     {u"waiter"_s, m_waiter}};
    const int targetId = ids.value(target);
    const int actingId = ids.value(acting);
    f->startAs(actingId);
    UserList &list = f->openUserList();
    QVERIFY(list.moveToKey(targetId));
    // The responder answers the confirmation with this value.
    f->messages().answers = {answer};
    list.deleteCurrent();
    if (message.isEmpty()) {
        // Every row without a refusal targets the waiter, so the confirmation always names MESERO.
        QCOMPARE(f->messages().shown.size(), 1);
        QVERIFY(f->messages().saw(Kind::Confirmation,
                                  u"Esta seguro que quiere eleminar este Usuario?\r\nMESERO"_s));
    } else {
        QCOMPARE(f->messages().texts(), QStringList{message});
        // A refusal is an error and the only message shown.
        QCOMPARE(f->messages().shown.first().first, Kind::Error);
    }
    const bool exists = f->userRow(targetId).contains(u"ID_USR"_s);
    QCOMPARE(exists, !deleted);
    // After a deletion or a refusal, the list's rows still match the table.
    QCOMPARE(list.rowCount(), f->userCount());
    // Every deletion leaves its row in the log, under the administrator who made it.
    const QString logged = u"Eliminacion del Usuario ID#: %1 (MESERO)"_s.arg(targetId);
    // logCount counts entries with exactly this text.
    QCOMPARE(f->folder().logCount(logged), deleted ? 1 : 0);
    if (deleted)
        QCOMPARE(
            scalar(f->db(), u"SELECT COD_USR FROM USR_BTR WHERE ACC_BTR = ?"_s, {logged}).toInt(),
            actingId);
}

void UserIntegrityTest::deletionAfterPurge()
{
    REQUIRE_FIXTURE(*f);
    // Dated last year; the purge below is expected to remove it.
    f->addLog(m_auditor, u"Inicio de Sesion en, Ventas"_s, QDate(2014, 12, 31));
    f->startAs(1);
    UserList &list = f->openUserList();
    QVERIFY(list.moveToKey(m_auditor));
    // Refused while the entry exists; the login here is user 1's, not the auditor's.
    list.deleteCurrent();
    QVERIFY(f->userRow(m_auditor).contains(u"ID_USR"_s));

    UserLogQuery *query = f->openLogQuery();
    QVERIFY(query);
    query->purgeOldEntries();
    // Earlier messages are dropped, so saw checks only the second attempt.
    f->messages().clear();
    // The auditor is selected again before the second attempt.
    list.moveToKey(m_auditor);
    list.deleteCurrent();
    QVERIFY(f->messages().saw(Kind::Confirmation,
                              u"Esta seguro que quiere eleminar este Usuario?\r\nAUDITOR"_s));
    QVERIFY(!f->userRow(m_auditor).contains(u"ID_USR"_s));
}

void UserIntegrityTest::userNamesAreUnique_data()
{
    QTest::addColumn<QString>("target"); // "new" or "waiter" (MESERO)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    // An empty message means the save goes through. stored, when set, is the form expected exactly
    // once in the table.
    QTest::newRow("another's name") << u"new"_s << u"SUPER"_s << NameTaken << QString();
    QTest::newRow("in lower case") << u"new"_s << u"super"_s << NameTaken << QString();
    // Names are compared after trimming and upper-casing, so '  Super ' clashes with SUPER.
    QTest::newRow("with spaces around") << u"new"_s << u"  Super "_s << NameTaken << QString();
    QTest::newRow("only spaces") << u"new"_s << u"    "_s << NoName << QString();
    // Stored trimmed and upper-cased: ' nuevo  ' becomes NUEVO.
    QTest::newRow("a free name") << u"new"_s << u" nuevo  "_s << QString() << u"NUEVO"_s;
    // admin2 clashes with ADMIN2, and MESERO keeps its stored name.
    QTest::newRow("renamed to another's") << u"waiter"_s << u"admin2"_s << NameTaken << u"MESERO"_s;
    // Its own name, only with a trailing space, is not a clash with itself.
    QTest::newRow("keeps its own") << u"waiter"_s << u"mesero "_s << QString() << u"MESERO"_s;
}

void UserIntegrityTest::userNamesAreUnique()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, target);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    UserEditor *editor = nullptr;
    if (target == u"new"_s) {
        f->startAs(1);
        f->openUserList().addNew();
        editor = f->editor();
        SecurityFixture::fillRequired(editor);
    } else {
        editor = f->editUser(1, m_waiter);
    }
    QVERIFY(editor);
    // Counted before saving, so a refusal can be shown to add no row.
    const int users = f->userCount();
    editor->txtUsuario()->setText(typed);
    editor->acceptChanges();
    if (!message.isEmpty()) {
        QCOMPARE(f->messages().texts(), QStringList{message});
        // On a refusal the editor stays open with the typed text untouched.
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->txtUsuario()->text(), typed);
        QCOMPARE(f->userCount(), users);
    } else {
        QCOMPARE(f->messages().texts(), QStringList());
    }
    // Exactly one row carries the stored name after either outcome.
    if (!stored.isEmpty())
        QCOMPARE(
            scalar(f->db(), u"SELECT COUNT(*) FROM DAT_USR WHERE USN_USR = ?"_s, {stored}).toInt(),
            1);
}

// The key holds below the program's own check: an insert through the fixture and a raw update from
// the other connection both fail.
void UserIntegrityTest::nameKeyHoldsForEveryStation()
{
    REQUIRE_FIXTURE(*f);
    // Another station that checked before this one saved: the key refuses it.
    const QSqlDatabase other = otherStation();
    try {
        f->folder().addUser(u"SUPER"_s, u"otra1"_s, 5);
        QFAIL("a second SUPER was stored");
    } catch (const DbError &e) {
        // Duplicate tells a key violation apart from any other failure.
        QCOMPARE(e.cause(), DbError::Cause::Duplicate);
    }
    QVERIFY_THROWS_EXCEPTION(DbError, run(other,
                                          u"UPDATE DAT_USR SET USN_USR = 'SUPER' "
                                          u"WHERE ID_USR = ?"_s,
                                          {m_waiter}));
    // The failed update left exactly one SUPER.
    QCOMPARE(scalar(other, u"SELECT COUNT(*) FROM DAT_USR WHERE USN_USR = 'SUPER'"_s).toInt(), 1);
}

void UserIntegrityTest::deletionDecidedInOneStatement_data()
{
    QTest::addColumn<bool>("loggedMeanwhile");
    QTest::addColumn<int>("outcome");
    QTest::newRow("nobody logged it in") << false << int(UserStore::Deletion::Deleted);
    QTest::newRow("logged in at another station")
        << true << int(UserStore::Deletion::HasLogEntries);
}

// Calls deleteUser directly, as the list would after its confirmation, with another station's log
// entry possibly written in between.
void UserIntegrityTest::deletionDecidedInOneStatement()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(bool, loggedMeanwhile);
    QFETCH(int, outcome);
    // The list checked the log and asked; meanwhile another station writes.
    const QSqlDatabase other = otherStation();
    if (loggedMeanwhile)
        run(other,
            u"INSERT INTO USR_BTR (COD_USR, ACC_BTR, FCH_BTR, HRA_BTR) VALUES (?, ?, ?, ?)"_s,
            {m_waiter, u"Inicio de Sesion en, Ventas"_s, SecurityFixture::Today, u"08:00"_s});
    // User 1 acts, and the Deletion value is compared as an int.
    QCOMPARE(int(UserStore::deleteUser(f->db(), m_waiter, u"MESERO"_s, 1)), outcome);
    const bool deleted = outcome == int(UserStore::Deletion::Deleted);
    QCOMPARE(f->userRow(m_waiter).isEmpty(), deleted);
    QCOMPARE(f->folder().logCount(u"Eliminacion del Usuario ID#: %1 (MESERO)"_s.arg(m_waiter)),
             deleted ? 1 : 0);
    // Whatever the log says, user 1 stays.
    run(f->db(), u"DELETE FROM USR_BTR WHERE COD_USR = 1"_s);
    // With user 1's log emptied, only its id protects it, even from another administrator at
    // another station.
    QCOMPARE(UserStore::deleteUser(other, 1, u"ADMIN"_s, m_admin2),
             UserStore::Deletion::GeneralAdministrator);
    QVERIFY(!f->userRow(1).isEmpty());
}

void UserIntegrityTest::fieldsFitTheirColumns_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width"); // the column's, as the data model gives it
    // Widths in characters: 20, 50, 250 and 255.
    QTest::newRow("user name") << u"txtUsuario"_s << u"USN_USR"_s << 20;
    QTest::newRow("full name") << u"txtNombre"_s << u"NMR_USR"_s << 50;
    QTest::newRow("e-mail") << u"txtEmail"_s << u"EML_USR"_s << 250;
    QTest::newRow("remarks") << u"memObservaciones"_s << u"OBS_USR"_s << 255;
}

void UserIntegrityTest::fieldsFitTheirColumns()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(int, width);
    f->startAs(1);
    f->openUserList().addNew();
    UserEditor *editor = f->editor();
    QVERIFY(editor);
    SecurityFixture::fillRequired(editor);
    editor->txtUsuario()->setText(u"LARGO"_s);
    // Typed one by one, then pasted at once in the middle of what is there.
    const QString typed = QString(width + 5, u'A');
    // Looked up by object name, so each row's field must match a child widget's name.
    QWidget *widget = editor->findChild<QWidget *>(field);
    QVERIFY(widget);
    auto *memo = qobject_cast<QPlainTextEdit *>(widget);
    auto *line = qobject_cast<QLineEdit *>(widget);
    // Clearing it drops what fillRequired or LARGO put there, so only the typed text is counted.
    if (line)
        line->clear();
    // Five characters too many are typed; the field is expected to stop at width.
    QTest::keyClicks(widget, typed);
    const auto text = [&] { return memo ? memo->toPlainText() : line->text(); };
    QCOMPARE(text(), QString(width, u'A'));
    if (memo) {
        memo->clear();
        // width - 2 Bs leave room for 2 of the 5 pasted characters. For width 255: 253 Bs, cursor
        // at 1, 'xyz12' keeps 'xy', giving B, xy, then 252 Bs, 255 in all.
        memo->insertPlainText(QString(width - 2, u'B'));
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(1);
        memo->setTextCursor(cursor);
        memo->insertPlainText(u"xyz12"_s);
        QCOMPARE(text(), u"B"_s + u"xy"_s + QString(width - 3, u'B'));
        // Setting the whole text at once is cut to width as well.
        memo->setPlainText(QString(3000, u'C'));
        QCOMPARE(text(), QString(width, u'C'));
    }
    editor->acceptChanges();
    QCOMPARE(f->messages().texts(), QStringList());
    // When the user name is the field under test, it was cut to 20 As, so the row is found by
    // that.
    const QString storedName = field == u"txtUsuario"_s ? text() : u"LARGO"_s;
    const QVariantMap row = f->userRow(
        scalar(f->db(), u"SELECT ID_USR FROM DAT_USR WHERE USN_USR = ?"_s, {storedName}).toInt());
    // The column holds exactly what the field shows, no wider.
    QCOMPARE(row.value(column).toString(), text());
}

// QTEST_MAIN provides main, including the application object the widgets need.
QTEST_MAIN(UserIntegrityTest)
#include "tst_userintegrity.moc"
