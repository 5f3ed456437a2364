#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/LoginWindow.h"
#include "security/SecurityMainWindow.h"
#include "security/UserList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

const QString kNoRights = u"Usted no tiene los privilegios suficientes para relizar esta accion"_s;

// A child window of the test's own: a question in a handler, and its own
// fields used after the answer, as every window's handlers do.
class ProbeWindow : public QWidget
{
public:
    explicit ProbeWindow(bool refusesToClose) : m_refuses(refusesToClose)
    {
        setObjectName(u"TfrmPrueba"_s);
        m_answer = new QLabel(this);
        (new QVBoxLayout(this))->addWidget(m_answer);
    }
    void askSomething()
    {
        const bool yes = Messages::confirm(this, u"Desea continuar?"_s);
        m_answer->setText(yes ? u"si"_s : u"no"_s);
    }
    QString answer() const { return m_answer->text(); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_refuses)
            event->ignore();
    }

private:
    QLabel *m_answer;
    bool m_refuses;
};

bool messageBoxLeft()
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (qobject_cast<QMessageBox *>(w))
            return true;
    }
    return false;
}

} // namespace

class LogoutTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void logoutEndsTheSessionsWindows_data();
    void logoutEndsTheSessionsWindows();
    void sessionStartsOnlyWithItsLogEntry();
    void logoutWhileAWindowAsksSomething_data();
    void logoutWhileAWindowAsksSomething();
    void loginWindowClosedUnderItsMessage();
    void escapeAfterUserChangeIsCancel();
    void sessionStartsRightAfterTheLogin();

private:
    std::unique_ptr<SecurityMainWindow> startLoggedIn();
    void logInAs(MainWindowBase &w, const QString &user, const QString &password);

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingResponder> m_messages;
    bool m_ended = false;
};

void LogoutTest::init()
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0)));
    m_messages = std::make_unique<RecordingResponder>();
    m_folder = std::make_unique<ProgramFolder>();
    if (!m_folder->unavailable().isEmpty())
        QSKIP(qPrintable(m_folder->unavailable()));
    m_folder->addUser(u"MARTA"_s, u"marta1"_s, 2);
    m_ended = false;
}

void LogoutTest::cleanup()
{
    m_folder.reset();
    m_messages.reset();
    Clock::reset();
}

std::unique_ptr<SecurityMainWindow> LogoutTest::startLoggedIn()
{
    auto w = std::make_unique<SecurityMainWindow>();
    w->setTerminateHandler([this] { m_ended = true; });
    w->resize(1366, 768);
    if (!w->startUp(m_folder->wdir(), {}))
        return nullptr;
    logInAs(*w, u"ADMIN"_s, QString::fromLatin1(ProgramFolder::kAdminPassword));
    return w;
}

void LogoutTest::logInAs(MainWindowBase &w, const QString &user, const QString &password)
{
    w.loginWindow()->txtUsuario()->setText(user);
    w.loginWindow()->txtContrasena()->setText(password);
    w.loginWindow()->submitCredentials();
    w.sessionTick();
}

void LogoutTest::logoutEndsTheSessionsWindows_data()
{
    QTest::addColumn<QString>("probe"); // how the test's own window takes the logout
    QTest::addColumn<bool>("survives");
    QTest::newRow("an ordinary window closes") << u"plain"_s << false;
    QTest::newRow("a window marked to stay is disabled") << u"kept"_s << true;
    QTest::newRow("a window that refuses is disabled") << u"refusing"_s << true;
}

void LogoutTest::logoutEndsTheSessionsWindows()
{
    QFETCH(QString, probe);
    QFETCH(bool, survives);
    auto w = startLoggedIn();
    QVERIFY(w && w->sessionActive());
    w->openUserList();
    QPointer<UserList> list = w->userList();
    QVERIFY(list);
    QPointer<ProbeWindow> window = new ProbeWindow(probe == u"refusing"_s);
    if (probe == u"kept"_s)
        MainWindowBase::keepOpenOnLogout(window);
    w->openTied(nullptr, window);

    w->changeUser();
    QTRY_VERIFY(!list); // with the editor it may have had open: nothing left to click
    QCOMPARE(bool(window), survives);
    if (window)
        QVERIFY(!window->isEnabled());
    QCOMPARE(w->mdiArea()->subWindowList().size(), survives ? 1 : 0);
    QVERIFY(!w->menusEnabled());
    // No rights check reads the ended session's group.
    QCOMPARE(w->USG_Act, 0);
    QVERIFY(!w->allowGroup(99));
    QCOMPARE(m_messages->shown, (QList<QPair<Kind, QString>>{{Kind::Warning, kNoRights}}));
    QCOMPARE(m_folder->logCount(u"Sesion Terminada en, Seguriad"_s), 1);

    // The next login gets the surviving window back, with the new user's rights.
    m_messages->clear();
    logInAs(*w, u"MARTA"_s, u"marta1"_s);
    QVERIFY(w->sessionActive());
    QCOMPARE(w->USG_Act, 2);
    if (window)
        QVERIFY(window->isEnabled());
    QVERIFY(w->allowGroup(2));
    QVERIFY(!w->allowGroup(1));
}

void LogoutTest::sessionStartsOnlyWithItsLogEntry()
{
    auto w = std::make_unique<SecurityMainWindow>();
    w->setTerminateHandler([] {});
    QVERIFY(w->startUp(m_folder->wdir(), {}));
    const QString readOnly = m_folder->isMariaDb() ? u"SET SESSION TRANSACTION READ ONLY"_s
                                                   : u"PRAGMA query_only = ON"_s;
    const QString readWrite = m_folder->isMariaDb() ? u"SET SESSION TRANSACTION READ WRITE"_s
                                                    : u"PRAGMA query_only = OFF"_s;
    run(w->database(), readOnly);
    LoginWindow *login = w->loginWindow();
    logInAs(*w, u"ADMIN"_s, QString::fromLatin1(ProgramFolder::kAdminPassword));
    // Told why, and still logged out.
    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown.first().first, Kind::Error);
    const QString text = m_messages->shown.first().second;
    QVERIFY2(text.startsWith(u"No se pudo iniciar la sesion"_s), qPrintable(text));
    QVERIFY2(text.contains(u"solo lectura"_s), qPrintable(text));
    QVERIFY(!w->sessionActive());
    QVERIFY(!w->menusEnabled());
    for (QAction *entry : w->menuBar()->actions())
        QVERIFY(!entry->isEnabled());
    QCOMPARE(w->USN_Act, QString());
    QCOMPARE(w->loginWindow(), login);
    QCOMPARE(login->EST_Ses, 1);
    w->sessionTick(); // later ticks start nothing either
    QVERIFY(!w->sessionActive());
    QCOMPARE(m_folder->logCount(), 0);

    // Once the database takes writes again, the same login works.
    run(w->database(), readWrite);
    m_messages->clear();
    logInAs(*w, u"ADMIN"_s, QString::fromLatin1(ProgramFolder::kAdminPassword));
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(w->sessionActive());
    QVERIFY(w->menusEnabled());
    QCOMPARE(m_folder->logCount(u"Inicio de Sesion en, Seguridad"_s), 1);
}

void LogoutTest::logoutWhileAWindowAsksSomething_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("a window of its own") << u"probe"_s;
    QTest::newRow("the user list") << u"users"_s;
}

void LogoutTest::logoutWhileAWindowAsksSomething()
{
    QFETCH(QString, window);
    auto w = startLoggedIn();
    QVERIFY(w);
    const int users = scalar(m_folder->db(), u"SELECT COUNT(*) FROM DAT_USR"_s).toInt();
    QPointer<QWidget> child;
    ProbeWindow *probe = nullptr;
    if (window == u"probe"_s) {
        probe = new ProbeWindow(false);
        child = probe;
        w->openTied(nullptr, probe);
    } else {
        w->openUserList();
        child = w->userList();
        w->userList()->moveToKey(scalar(m_folder->db(), u"SELECT ID_USR FROM DAT_USR WHERE "
                                                        u"USN_USR = 'MARTA'"_s));
    }
    // Real message boxes: the logout comes from a timer while one is open.
    m_messages.reset();
    bool boxWasOpen = false;
    QTimer::singleShot(100, w.get(), [&] {
        boxWasOpen = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        w->changeUser();
    });
    if (probe) {
        probe->askSomething();
        // The handler went on with its window alive; the answer is No.
        QVERIFY(child);
        QCOMPARE(probe->answer(), u"no"_s);
    } else {
        w->userList()->deleteCurrent();
    }
    QVERIFY(boxWasOpen);
    QVERIFY(!messageBoxLeft());
    QTRY_VERIFY(!child);
    QVERIFY(w->mdiArea()->subWindowList().isEmpty());
    QVERIFY(w->loginWindow());
    QVERIFY(!w->sessionActive());
    QCOMPARE(scalar(m_folder->db(), u"SELECT COUNT(*) FROM DAT_USR"_s).toInt(), users);
}

void LogoutTest::loginWindowClosedUnderItsMessage()
{
    m_messages.reset();
    auto w = std::make_unique<SecurityMainWindow>();
    w->setTerminateHandler([this] { m_ended = true; });
    QVERIFY(w->startUp(m_folder->wdir(), {}));
    QPointer<LoginWindow> login = w->loginWindow();
    login->txtUsuario()->setText(u"ADMIN"_s);
    login->txtContrasena()->setText(u"otra"_s);
    // What an assistive tool can do, modality or not: close the window under its message.
    QTimer::singleShot(100, login, [login] { login->close(); });
    login->submitCredentials();
    QVERIFY(!messageBoxLeft());
    QTRY_VERIFY(!login);
    // Closing the first login window ends the program, as cancelling it does.
    QVERIFY(m_ended);
    QCOMPARE(m_folder->logCount(u"Intento de Inicio de Sesion fallido en, Seguridad"_s), 1);
}

// Escape on the login window of "Cambiar de Usuario" means "Cancelar": the
// program ends, as it does from the button, instead of hiding the window and
// leaving a frame with every menu disabled and no way out.
void LogoutTest::escapeAfterUserChangeIsCancel()
{
    auto w = startLoggedIn();
    QVERIFY(w);
    w->show();
    w->changeUser();
    QPointer<LoginWindow> login = w->loginWindow();
    QVERIFY(login);
    QTest::keyClick(login->txtUsuario(), Qt::Key_Escape);
    QTRY_VERIFY(!login || !login->isVisible());
    QVERIFY(m_ended);
}

// The accepted password starts the session at once; the one-second timer only
// keeps the status bar (it used to start the session on its next tick).
void LogoutTest::sessionStartsRightAfterTheLogin()
{
    auto w = std::make_unique<SecurityMainWindow>();
    w->setTerminateHandler([this] { m_ended = true; });
    QVERIFY(w->startUp(m_folder->wdir(), {}));
    w->sessionTimer()->stop();
    w->loginWindow()->txtUsuario()->setText(u"ADMIN"_s);
    w->loginWindow()->txtContrasena()->setText(QString::fromLatin1(ProgramFolder::kAdminPassword));
    w->loginWindow()->submitCredentials();
    QTRY_VERIFY(w->sessionActive());
    QVERIFY(w->menusEnabled());
}

QTEST_MAIN(LogoutTest)
#include "tst_logout.moc"
