/*
 * Drives the security program's login window end to end against a test installation from
 * ProgramFolder. It covers how Enter submits, how failed logins are logged, and how the throttle
 * delays retries. init fixes Clock at one moment and installs a RecordingResponder, so tests
 * advance time by hand and read captured messages instead of blocking on boxes. cleanup undoes the
 * folder, the responder and the clock override. Results are checked through the messages and
 * directly in the USR_BTR, SIS_ITL and DAT_USR tables.
 */
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/LoginThrottle.h"
#include "frame/LoginWindow.h"
#include "schema/upgrades/UpgradeSteps.h"
#include "security/SecurityMainWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

// The message shown for any failed login, whichever part was wrong.
const QString kWrong = u"Nombre de Usuario Y/O Contraseña Incorrecto"_s;
// The text a failed login leaves in USR_BTR; tests count log rows carrying it.
const QString kFailedText = u"Intento de Inicio de Sesion fallido en, Seguridad"_s;

} // namespace

class LoginTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enterActsOnlyWhenPressedInTheField_data();
    void enterActsOnlyWhenPressedInTheField();
    void enterThatClosesTheMessageDoesNotSubmitAgain();
    void failuresAreLoggedAndThrottled();
    void throttleSurvivesARestartAndSpansPrograms();
    void throttleRevealsNoUserName();
    void masterKeyIsThrottledWithoutStoringIt();
    void upgradeAddsTheThrottleTable();

private:
    std::unique_ptr<SecurityMainWindow> start();
    // Types the credentials into the login window and presses "&Aceptar".
    static void tryLogin(LoginWindow *login, const QString &user, const QString &password);

    // Created in init and reset in cleanup. When the folder cannot be prepared, the test is
    // skipped.
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingResponder> m_messages;
};

void LoginTest::init()
{
    // Every test starts from the same fixed moment, so throttle waits change only through explicit
    // Clock::setFixed steps.
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(9, 0, 0)));
    m_messages = std::make_unique<RecordingResponder>();
    m_folder = std::make_unique<ProgramFolder>();
    if (!m_folder->unavailable().isEmpty())
        QSKIP(qPrintable(m_folder->unavailable()));
}

void LoginTest::cleanup()
{
    m_folder.reset();
    m_messages.reset();
    Clock::reset();
}

std::unique_ptr<SecurityMainWindow> LoginTest::start()
{
    auto w = std::make_unique<SecurityMainWindow>();
    w->setTerminateHandler([] {});
    // Returns null when startUp fails, which is why every caller checks the pointer with QVERIFY
    // before using it.
    if (!w->startUp(m_folder->wdir(), {}))
        return nullptr;
    return w;
}

void LoginTest::tryLogin(LoginWindow *login, const QString &user, const QString &password)
{
    // Tab 0 holds the user name and password; the master-key tests use tab 1.
    login->pctDatosdeUsuarios()->setCurrentIndex(0);
    login->txtUsuario()->setText(user);
    login->txtContrasena()->setText(password);
    login->submitCredentials();
}

void LoginTest::enterActsOnlyWhenPressedInTheField_data()
{
    QTest::addColumn<QString>("pressIn");   // field that gets the press, "" for none
    QTest::addColumn<QString>("releaseIn"); // field that gets the release
    QTest::addColumn<int>("messages");
    QTest::addColumn<QString>("focusAfter");
    // Enter submits only when both its press and its release land in the password or master-key
    // field. A release alone, or a press carried over from another field, submits nothing.
    QTest::newRow("press and release in the password")
        << u"txtContrasena"_s << u"txtContrasena"_s << 1 << QString();
    QTest::newRow("release alone in the password")
        << QString() << u"txtContrasena"_s << 0 << QString();
    QTest::newRow("pressed in the name, released in the password")
        << u"txtUsuario"_s << u"txtContrasena"_s << 0 << QString();
    // Enter pressed and released in the name field submits nothing and moves focus to the password
    // field.
    QTest::newRow("press and release in the name")
        << u"txtUsuario"_s << u"txtUsuario"_s << 0 << u"txtContrasena"_s;
    QTest::newRow("release alone in the name")
        << QString() << u"txtUsuario"_s << 0 << u"txtUsuario"_s;
    QTest::newRow("press and release in the master key")
        << u"txtClaveMestra"_s << u"txtClaveMestra"_s << 1 << QString();
    QTest::newRow("release alone in the master key")
        << QString() << u"txtClaveMestra"_s << 0 << QString();
}

void LoginTest::enterActsOnlyWhenPressedInTheField()
{
    QFETCH(QString, pressIn);
    QFETCH(QString, releaseIn);
    QFETCH(int, messages);
    QFETCH(QString, focusAfter);
    auto w = start();
    QVERIFY(w);
    LoginWindow *login = w->loginWindow();
    // Rows that release in the master key switch to tab 1 so that field is the one shown.
    login->pctDatosdeUsuarios()->setCurrentIndex(releaseIn == u"txtClaveMestra"_s ? 1 : 0);
    login->txtUsuario()->setText(u"ADMIN"_s);
    login->txtContrasena()->setText(u"otra"_s);
    login->txtClaveMestra()->setText(u"NADIE"_s);
    // Focus is placed on the releasing field first, so the key release arrives where a user's
    // key-up would.
    login->findChild<QLineEdit *>(releaseIn)->setFocus();
    if (!pressIn.isEmpty())
        QTest::keyPress(login->findChild<QLineEdit *>(pressIn), Qt::Key_Return);
    QTest::keyRelease(login->findChild<QLineEdit *>(releaseIn), Qt::Key_Return);
    QCOMPARE(m_messages->shown.size(), messages);
    if (messages)
        QCOMPARE(m_messages->shown.first(), qMakePair(Kind::Information, kWrong));
    if (!focusAfter.isEmpty())
        QCOMPARE(login->focusWidget(), login->findChild<QLineEdit *>(focusAfter));
    // The Enter press never reaches the dialog's default button either.
    QVERIFY(w->loginWindow());
    // EST_Ses still equal to 1 shows that no row moved the login state on.
    QCOMPARE(login->EST_Ses, 1);
}

void LoginTest::enterThatClosesTheMessageDoesNotSubmitAgain()
{
    m_messages.reset(); // real message boxes
    auto w = start();
    QVERIFY(w);
    LoginWindow *login = w->loginWindow();
    login->txtUsuario()->setText(u"ADMIN"_s);
    login->txtContrasena()->setText(u"otra"_s);
    QStringList boxes;
    // A modal box runs its own event loop. A timer polling every 10 ms is what finds each box and
    // answers it with Enter.
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->text();
        // The user closes the message with Enter: the press goes to the box.
        QTest::keyPress(box, Qt::Key_Return);
    });
    answerer.start();
    // Press and release submit the wrong credentials once. The answerer records and closes the box
    // that opens while the release is handled.
    QTest::keyPress(login->txtContrasena(), Qt::Key_Return);
    QTest::keyRelease(login->txtContrasena(), Qt::Key_Return);
    QCOMPARE(boxes, QStringList{kWrong});
    // ... and its release lands back in the password field.
    QTest::keyRelease(login->txtContrasena(), Qt::Key_Return);
    // The wait gives the answerer time to catch any second box. There must still be one box and
    // one logged failure.
    QTest::qWait(100);
    QCOMPARE(boxes, QStringList{kWrong});
    QCOMPARE(m_folder->logCount(kFailedText), 1);
}

void LoginTest::failuresAreLoggedAndThrottled()
{
    auto w = start();
    QVERIFY(w);
    LoginWindow *login = w->loginWindow();
    // Three failures stay below the throttle, so each shows the plain wrong-credentials message.
    for (int i = 0; i < 3; ++i)
        tryLogin(login, u"ADMIN"_s, u"otra"_s);
    QCOMPARE(m_messages->texts(), QStringList(3, kWrong));
    // Every failure is in the log, under the user the name belongs to.
    QCOMPARE(m_folder->logCount(kFailedText), 3);
    // The smallest COD_USR among these rows is 1, so none of the three was logged under 0, the
    // code unknown names get.
    QCOMPARE(scalar(m_folder->db(), u"SELECT MIN(COD_USR) FROM USR_BTR WHERE ACC_BTR = ?"_s,
                    {kFailedText})
                 .toInt(),
             1);

    // The fourth try waits, even with the right password; nothing is logged.
    m_messages->clear();
    tryLogin(login, u"ADMIN"_s, QString::fromLatin1(ProgramFolder::kAdminPassword));
    QCOMPARE(m_messages->texts(),
             QStringList{u"Demasiados intentos fallidos. Espere 1 segundo antes de volver a "
                         u"intentarlo."_s});
    QCOMPARE(login->EST_Ses, 1);
    QCOMPARE(m_folder->logCount(kFailedText), 3);

    // Once the wait is over, a fourth failure doubles it.
    Clock::setFixed(Clock::now().addSecs(1));
    m_messages->clear();
    // The padded lower-case name counts against ADMIN as a fourth failure, which doubles the wait
    // to 2 seconds.
    tryLogin(login, u" admin "_s, u"otra"_s); // one name, however it is typed
    QCOMPARE(m_messages->texts(), QStringList{kWrong});
    // Half a second later the 2-second wait is still running, so this try is refused with the wait
    // message.
    Clock::setFixed(Clock::now().addMSecs(500));
    m_messages->clear();
    tryLogin(login, u"ADMIN"_s, u"otra"_s);
    QCOMPARE(m_messages->texts(),
             QStringList{u"Demasiados intentos fallidos. Espere 2 segundos antes de volver a "
                         u"intentarlo."_s});

    // Another station counts its own failures.
    login->setStation(u"CAJA-2"_s);
    m_messages->clear();
    tryLogin(login, u"ADMIN"_s, u"otra"_s);
    QCOMPARE(m_messages->texts(), QStringList{kWrong});

    // Back here, after the wait, the right password logs in and the count starts again.
    login->setStation(LoginThrottle::thisStation());
    Clock::setFixed(Clock::now().addSecs(2));
    m_messages->clear();
    tryLogin(login, u"ADMIN"_s, QString::fromLatin1(ProgramFolder::kAdminPassword));
    QVERIFY(m_messages->shown.isEmpty());
    // The successful login reset this station's wait for ADMIN to 0. The one SIS_ITL row left is
    // the CAJA-2 failure.
    QCOMPARE(LoginThrottle::secondsToWait(m_folder->db(), LoginThrottle::thisStation(),
                                          LoginThrottle::Credential::UserName, u"ADMIN"_s),
             0);
    w->sessionTick();
    QVERIFY(w->sessionActive());
    QCOMPARE(scalar(m_folder->db(), u"SELECT COUNT(*) FROM SIS_ITL"_s).toInt(), 1); // CAJA-2's
}

void LoginTest::throttleSurvivesARestartAndSpansPrograms()
{
    auto first = start();
    auto second = start();
    QVERIFY(first && second);
    // Two programs of one station, each on its own connection, count together.
    tryLogin(first->loginWindow(), u"MARTA"_s, u"x1"_s);
    tryLogin(second->loginWindow(), u"MARTA"_s, u"x2"_s);
    tryLogin(first->loginWindow(), u"MARTA"_s, u"x3"_s);
    QCOMPARE(m_messages->texts(), QStringList(3, kWrong));
    // Both windows are destroyed before the next one starts, so any remembered count must come
    // from the database.
    first.reset();
    second.reset();

    // Starting the program again does not reset the count.
    auto again = start();
    QVERIFY(again);
    m_messages->clear();
    // The fourth failure overall is refused with a wait message, showing the three earlier ones
    // were kept.
    tryLogin(again->loginWindow(), u"MARTA"_s, u"x4"_s);
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY(m_messages->shown.first().second.startsWith(u"Demasiados intentos fallidos."_s));

    // A quiet hour forgets the failures.
    Clock::setFixed(Clock::now().addSecs(LoginThrottle::kForgetAfterSeconds));
    m_messages->clear();
    // After the forget interval the count restarts. This and the next failure stay below three, so
    // neither is throttled.
    tryLogin(again->loginWindow(), u"MARTA"_s, u"x5"_s);
    QCOMPARE(m_messages->texts(), QStringList{kWrong});
    m_messages->clear();
    tryLogin(again->loginWindow(), u"MARTA"_s, u"x6"_s);
    QCOMPARE(m_messages->texts(), QStringList{kWrong});
}

void LoginTest::throttleRevealsNoUserName()
{
    // PEDRO is added to DAT_USR through the folder, while NADIE does not exist.
    m_folder->addUser(u"PEDRO"_s, u"pedro1"_s, 3, false);
    auto w = start();
    QVERIFY(w);
    QMap<QString, QStringList> seen;
    // Each name gets four wrong tries: three plain failures, then a fourth refused by the
    // throttle.
    for (const QString &name : {u"PEDRO"_s, u"NADIE"_s}) {
        for (int i = 0; i < 4; ++i)
            tryLogin(w->loginWindow(), name, u"mala"_s);
        seen[name] = m_messages->texts();
        m_messages->clear();
    }
    // A disabled user's name with a wrong password reads as any wrong name.
    QCOMPARE(seen[u"PEDRO"_s], seen[u"NADIE"_s]);
    QCOMPARE(seen[u"NADIE"_s].mid(0, 3), QStringList(3, kWrong));
    // Only the real failures are logged, three per name and six in all. PEDRO's go under his
    // ID_USR and NADIE's under code 0.
    QCOMPARE(m_folder->logCount(kFailedText), 6);
    const int pedro =
        scalar(m_folder->db(), u"SELECT ID_USR FROM DAT_USR WHERE USN_USR = ?"_s, {u"PEDRO"_s})
            .toInt();
    QCOMPARE(scalar(m_folder->db(),
                    u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ? AND COD_USR = ?"_s,
                    {kFailedText, pedro})
                 .toInt(),
             3);
    QCOMPARE(scalar(m_folder->db(),
                    u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ? AND COD_USR = 0"_s,
                    {kFailedText})
                 .toInt(),
             3);
}

void LoginTest::masterKeyIsThrottledWithoutStoringIt()
{
    const QString guess = u"SECRETO1"_s;
    auto w = start();
    QVERIFY(w);
    LoginWindow *login = w->loginWindow();
    login->pctDatosdeUsuarios()->setCurrentIndex(1);
    login->txtClaveMestra()->setText(guess);
    // The same guess is submitted four times: three failures, then the throttle.
    for (int i = 0; i < 4; ++i)
        login->submitCredentials();
    QCOMPARE(m_messages->texts().mid(0, 3), QStringList(3, kWrong));
    QVERIFY(m_messages->texts().at(3).startsWith(u"Demasiados intentos fallidos."_s));
    QCOMPARE(scalar(m_folder->db(),
                    u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ? AND COD_USR = 0"_s,
                    {kFailedText})
                 .toInt(),
             3);
    // The master-key attempts leave exactly one SIS_ITL row. No column of it contains the guess in
    // any case, and HSH_ITL holds a 64-character value.
    QSqlQuery rows = run(m_folder->db(), u"SELECT * FROM SIS_ITL"_s);
    int count = 0;
    while (rows.next()) {
        ++count;
        for (int i = 0; i < rows.record().count(); ++i)
            QVERIFY(!rows.value(i).toString().contains(guess, Qt::CaseInsensitive));
        QCOMPARE(rows.value(u"HSH_ITL"_s).toString().size(), 64);
    }
    QCOMPARE(count, 1);
}

void LoginTest::upgradeAddsTheThrottleTable()
{
    QSqlDatabase db = m_folder->db();
    run(db, u"DROP TABLE SIS_ITL"_s);
    // The upgrade step must recreate the dropped table so that recordFailure and secondsToWait
    // work. Four failures then give the same 2 seconds as waitAfter(4).
    schema::upgradeTo2LoginThrottle(db);
    for (int i = 0; i < 4; ++i)
        LoginThrottle::recordFailure(db, u"CAJA-1"_s, LoginThrottle::Credential::UserName,
                                     u"ANA"_s);
    QCOMPARE(LoginThrottle::secondsToWait(db, u"CAJA-1"_s, LoginThrottle::Credential::UserName,
                                          u"ANA"_s),
             2);
}

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
