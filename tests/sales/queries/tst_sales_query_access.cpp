/*
 * Drives the sales query menu entries through QueryFixture to check which session groups may open
 * each query window, how the password dialog guards the period query, and what the user log
 * records. init builds a fresh fixture with four known users for every test and cleanup drops it,
 * so no window, message or log row carries over. Each test triggers a menu action or dialog call,
 * then calls QueryFixture::settle before checking anything. It finds windows by object name under
 * the main window. A menu action stays disabled while its window or dialog is open and comes back
 * once closeTied closes it.
 */
#include "QueryFixture.h"

#include "dialogs/SupervisorCheck.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/UserAccounts.h"
#include "queries/AuditorPasswordDialog.h"
#include "queries/SalesQueryWindow.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Expected text of the single message shown when a group is refused an entry; it is compared
// exactly, so it must match the application's text character for character.
const QString GroupWarning =
    u"Usted no tiene los privilegios suficientes para relizar esta accion"_s;
// Window title of the period query, also used to build the expected authorization and refusal log
// texts.
const QString PeriodCaption = u"Consulta - Ventas por Periodo"_s;

// Closes a query window as the user would: when it sits inside an MDI subwindow the subwindow is
// closed, so the frame goes too, otherwise the widget itself; the settle afterwards lets callers
// check the menu entry right away.
void closeTied(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
    QueryFixture::settle();
}

} // namespace

class TestSalesQueryAccess : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { f.reset(); }
    void groupLimits_data();
    void groupLimits();
    void secondPassword_data();
    void secondPassword();
    void periodEntryHeldUntilItsWindowCloses();
    void repeatedWrongPasswordsWait();

private:
    AuditorPasswordDialog *openDialog(int sessionGroup);
    // Rebuilt by init and dropped by cleanup for every test function and data row.
    std::unique_ptr<QueryFixture> f;
};

// Skips when the fixture reports a reason it cannot run; otherwise registers users in groups 2, 1
// and 3 plus a disabled group-2 user, each with a password the data rows type.
void TestSalesQueryAccess::init()
{
    f = std::make_unique<QueryFixture>();
    if (!f->unavailable().isEmpty())
        QSKIP(qPrintable(f->unavailable()));
    f->folder().addUser(u"AUDITOR"_s, u"Clave.Auditor1"_s, 2);
    f->folder().addUser(u"JEFE"_s, u"Clave.Jefe1"_s, 1);
    f->folder().addUser(u"SUPERVISOR"_s, u"Clave.Super1"_s, 3);
    f->folder().addUser(u"RETIRADO"_s, u"Clave.Retirado1"_s, 2, false);
}

// Rows come in pairs per entry: one group that is let in, then a refused group with a larger
// number.
void TestSalesQueryAccess::groupLimits_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window"); // empty: refused

    QTest::newRow("summary, supervisor") << 3 << u"Resumen1"_s << u"TfrmCon_FACR2"_s;
    QTest::newRow("summary, cashier") << 4 << u"Resumen1"_s << QString();
    QTest::newRow("orders, cashier") << 4 << u"EstadodeOrdenes1"_s << u"TfrmCon_ODC"_s;
    QTest::newRow("orders, waiter") << 5 << u"EstadodeOrdenes1"_s << QString();
    QTest::newRow("daily, auditor") << 2 << u"VentasDiarias1"_s << u"TfrmCon_VVTD"_s;
    QTest::newRow("daily, cashier") << 4 << u"VentasDiarias1"_s << QString();
    QTest::newRow("group, supervisor") << 3 << u"VentasDiariasGrupo1"_s << u"TfrmCon_VTDP2"_s;
    QTest::newRow("group, cashier") << 4 << u"VentasDiariasGrupo1"_s << QString();
    // The menu lets a supervisor reach the password dialog, not the figures.
    QTest::newRow("period, supervisor") << 3 << u"VentasporPeriodo1"_s << u"TfrmCon_VPP"_s;
    QTest::newRow("period, cashier") << 4 << u"VentasporPeriodo1"_s << QString();
}

void TestSalesQueryAccess::groupLimits()
{
    QFETCH(int, group);
    QFETCH(QString, entry);
    QFETCH(QString, window);
    // opened is checked only on the allowed path; on refusal the test instead proves that no query
    // window and no password dialog exist.
    f->startAs(group);
    auto *opened = f->open<QWidget>(entry);
    QAction *action = f->main().entry(entry);
    // Refused: nothing opens, exactly one warning is shown and the entry is still enabled.
    if (window.isEmpty()) {
        QVERIFY(!f->main().findChild<SalesQueryWindow *>());
        QVERIFY(!f->main().findChild<AuditorPasswordDialog *>());
        QCOMPARE(f->messages().texts(), QStringList{GroupWarning});
        QVERIFY(action->isEnabled());
        return;
    }
    // Allowed: the named window exists, no message was shown, and the entry is disabled while the
    // window is open and enabled again once it closes.
    QWidget *w = f->main().findChild<QWidget *>(window);
    QVERIFY2(w, qPrintable(window));
    QVERIFY(opened);
    QVERIFY(f->messages().shown.isEmpty());
    QVERIFY(!action->isEnabled());
    closeTied(w);
    QVERIFY(action->isEnabled());
}

// Triggers the period entry and returns the password dialog, or null if none opened; a session of
// the given group is started only if none is running yet, so later calls reuse the first session.
AuditorPasswordDialog *TestSalesQueryAccess::openDialog(int sessionGroup)
{
    if (!f->started())
        f->startAs(sessionGroup);
    f->main().entry(u"VentasporPeriodo1"_s)->trigger();
    QueryFixture::settle();
    return f->main().findChild<AuditorPasswordDialog *>();
}

// Every row starts a group-3 session and types a second user's credentials; kind holds a
// Messages::Kind as an int with -1 for no message, opens says whether the period window appears,
// and loggedWrong whether one refusal row is written.
void TestSalesQueryAccess::secondPassword_data()
{
    QTest::addColumn<int>("sessionGroup");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("kind"); // of the message; -1 none
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("loggedWrong");

    const int info = int(Messages::Kind::Information);
    const QString wrong = u"Nombre de Usuario Y/O Contraseña Incorrecto"_s;
    // The lower-case name still opens the query, and the log check below goes through
    // UserAccounts::normalizedName.
    QTest::newRow("auditor") << 3 << u"auditor"_s << u"Clave.Auditor1"_s << -1 << QString() << true
                             << false;
    QTest::newRow("administrator")
        << 3 << u"JEFE"_s << u"Clave.Jefe1"_s << -1 << QString() << true << false;
    QTest::newRow("no user name") << 3 << QString() << u"Clave.Auditor1"_s << info
                                  << u"Tiene que introducir un nombre de usuario"_s << false
                                  << false;
    // An empty password is reported as an error, while an empty name is only information.
    QTest::newRow("no password") << 3 << u"AUDITOR"_s << QString() << int(Messages::Kind::Error)
                                 << u"Tiene que introducir una Contrasena"_s << false << false;
    QTest::newRow("wrong password")
        << 3 << u"AUDITOR"_s << u"Clave.Auditor2"_s << info << wrong << false << true;
    QTest::newRow("unknown user") << 3 << u"NADIE"_s << u"Clave.Auditor1"_s << info << wrong
                                  << false << true;
    // Someone else's password does not open another user's name.
    QTest::newRow("another user's password")
        << 3 << u"AUDITOR"_s << u"Clave.Jefe1"_s << info << wrong << false << true;
    // A disabled account is refused even with its own password, and no wrong-password row is
    // logged.
    QTest::newRow("disabled auditor")
        << 3 << u"RETIRADO"_s << u"Clave.Retirado1"_s << info
        << u"Este Usuario ha sido deshabilitado para usar el Sistema"_s << false << false;
    // Correct credentials of a user whose group may not authorize are refused with a warning
    // naming that user, not logged as a wrong password.
    QTest::newRow("supervisor's own password")
        << 3 << u"SUPERVISOR"_s << u"Clave.Super1"_s << int(Messages::Kind::Warning)
        << u"El Usuario: SUPERVISOR, no tiene los privilegios suficientes para relizar esta "
           "accion"_s
        << false << false;
}

void TestSalesQueryAccess::secondPassword()
{
    QFETCH(int, sessionGroup);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(bool, opens);
    QFETCH(bool, loggedWrong);
    AuditorPasswordDialog *dialog = openDialog(sessionGroup);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"Seguridad"_s);
    QCOMPARE(dialog->txtContrasena()->echoMode(), QLineEdit::Password);
    // The name is typed key by key while the password is set directly; acceptPassword is then
    // called instead of clicking a button.
    QTest::keyClicks(dialog->txtUsuario(), user);
    dialog->txtContrasena()->setText(password);
    dialog->acceptPassword();
    QueryFixture::settle();

    // With no message expected, any shown texts are joined into the failure note; otherwise
    // exactly one message of the given kind and text must have been shown.
    if (kind < 0)
        QVERIFY2(f->messages().shown.isEmpty(), qPrintable(f->messages().texts().join(u", "_s)));
    else
        QCOMPARE(f->messages().shown,
                 (QList<QPair<Messages::Kind, QString>>{{Messages::Kind(kind), message}}));
    // Window and dialog exclude each other: on success the dialog is gone and the window exists,
    // on failure the dialog stays and no window appears.
    auto *period = f->main().findChild<SalesQueryWindow *>();
    QCOMPARE(period != nullptr, opens);
    QCOMPARE(f->main().findChild<AuditorPasswordDialog *>() == nullptr, opens);
    if (opens) {
        QCOMPARE(period->objectName(), u"TfrmCon_VPP2"_s);
        QCOMPARE(period->windowTitle(), PeriodCaption);
        // Exactly one authorization row must exist, keyed by the window title and the normalized
        // typed name.
        QCOMPARE(f->folder().logCount(AuditorPasswordDialog::authorizedText(
                     PeriodCaption, UserAccounts::normalizedName(user))),
                 1);
        QueryFixture::shoot(f->main().findChild<QWidget *>(u"TfrmCon_VPP2"_s), u"periodo"_s);
    }
    // A wrong password is logged under the session's user.
    const int refusals = scalar(f->db(),
                                u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ?"
                                " AND COD_USR = ?"_s,
                                {SupervisorCheck::failureText(PeriodCaption), f->userId()})
                             .toInt();
    // Refusals are counted by the failure text built from the caption and filtered to the session
    // user's id, so a row filed under the typed name would not count.
    QCOMPARE(refusals, loggedWrong ? 1 : 0);
    // Nothing typed is written to the log.
    QCOMPARE(
        scalar(f->db(), u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR LIKE ?"_s, {u"%Clave.%"_s})
            .toInt(),
        0);
}

// The entry is disabled from the moment the dialog opens, enabled again on cancel, and held again
// while the authorized window is open; the second openDialog reuses the running session.
void TestSalesQueryAccess::periodEntryHeldUntilItsWindowCloses()
{
    AuditorPasswordDialog *dialog = openDialog(3);
    QVERIFY(dialog);
    QAction *entry = f->main().entry(u"VentasporPeriodo1"_s);
    QVERIFY(!entry->isEnabled());
    QueryFixture::shoot(dialog, u"seguridad"_s);
    // Cancelled: the entry comes back and nothing else opens.
    dialog->cancel();
    QueryFixture::settle();
    QVERIFY(entry->isEnabled());
    QVERIFY(!f->main().findChild<SalesQueryWindow *>());

    // The dialog is looked up again after reopening rather than reusing the cancelled one's
    // pointer.
    dialog = openDialog(3);
    dialog->txtUsuario()->setText(u"AUDITOR"_s);
    dialog->txtContrasena()->setText(u"Clave.Auditor1"_s);
    dialog->acceptPassword();
    QueryFixture::settle();
    auto *period = f->main().findChild<SalesQueryWindow *>();
    QVERIFY(period);
    QVERIFY(!f->main().findChild<AuditorPasswordDialog *>());
    QVERIFY(!entry->isEnabled());
    closeTied(period);
    QVERIFY(entry->isEnabled());
}

// Three wrong passwords in a row make the fourth attempt wait, even with the right password; only
// after the fixed clock moves forward does the right password open the window with no message.
void TestSalesQueryAccess::repeatedWrongPasswordsWait()
{
    AuditorPasswordDialog *dialog = openDialog(3);
    QVERIFY(dialog);
    // Each attempt clears earlier messages first, so the returned list holds only what that
    // attempt showed.
    const auto tryPassword = [&](const QString &password) {
        f->messages().clear();
        dialog->txtUsuario()->setText(u"AUDITOR"_s);
        dialog->txtContrasena()->setText(password);
        dialog->acceptPassword();
        QueryFixture::settle();
        return f->messages().texts();
    };
    for (int i = 0; i < 3; ++i)
        QCOMPARE(tryPassword(u"Adivina%1"_s.arg(i)),
                 QStringList{u"Nombre de Usuario Y/O Contraseña Incorrecto"_s});
    // The clock stands still: the brake holds even the right password back.
    QCOMPARE(tryPassword(u"Clave.Auditor1"_s),
             QStringList{u"Demasiados intentos fallidos. Espere 1 segundo antes de volver a "
                         u"intentarlo."_s});
    QVERIFY(!f->main().findChild<SalesQueryWindow *>());

    // Fixing the clock at 10:00:02 on the fixture's day ends the one-second wait that the standing
    // clock kept in force.
    Clock::setFixed(QDateTime(QueryFixture::Today, QTime(10, 0, 2)));
    QVERIFY(tryPassword(u"Clave.Auditor1"_s).isEmpty());
    QVERIFY(f->main().findChild<SalesQueryWindow *>());
}

QTEST_MAIN(TestSalesQueryAccess)
#include "tst_sales_query_access.moc"
