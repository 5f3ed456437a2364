/*
 * Runs each program's main window through start-up, login, user change and close against a
 * prepared ProgramFolder. A RecordingResponder captures every message shown, so cases can compare
 * its kind and text. init fixes the clock at 14:05:09 on 15/03/2026, which makes the date and time
 * of log rows and the status bar predictable. cleanup resets the clock and removes the launch
 * token variable, so no case leaks state into the next. The usual order is startUp, fill the login
 * window, submitCredentials, then sessionTick, followed by checks on the session fields, the menus
 * and the folder's log count.
 */
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "InventoryMainWindow.h"
#include "audit/AuditMainWindow.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Helpers.h"
#include "frame/LaunchToken.h"
#include "frame/LoginWindow.h"
#include "frame/Secrets.h"
#include "launcher/LauncherMainWindow.h"
#include "sales/SalesMainWindow.h"
#include "security/SecurityMainWindow.h"
#include "tableservice/TableServiceMainWindow.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

using Factory = std::function<MainWindowBase *()>;
Q_DECLARE_METATYPE(Factory)

namespace {

// Names are matched exactly, so "Salonex" is not upper-case like the others. Any name not listed,
// such as "Auditoria", yields the audit program.
std::unique_ptr<MainWindowBase> makeProgram(const QString &name)
{
    if (name == u"INTEGRADOR"_s)
        return std::make_unique<LauncherMainWindow>();
    if (name == u"VENTAS"_s)
        return std::make_unique<SalesMainWindow>();
    if (name == u"Salonex"_s)
        return std::make_unique<TableServiceMainWindow>();
    if (name == u"INVENTARIO"_s)
        return std::make_unique<InventoryMainWindow>();
    if (name == u"SEGURIDAD"_s)
        return std::make_unique<SecurityMainWindow>();
    return std::make_unique<AuditMainWindow>();
}

// Every visible top-level entry follows the session.
bool menusEnabled(MainWindowBase &w)
{
    // Tracks whether at least one visible entry was seen. A menu bar with only hidden entries
    // therefore yields false, even if the window's own flag is on.
    bool any = false;
    for (QAction *entry : w.menuBar()->actions()) {
        // Hidden entries are skipped, so their enabled state counts neither way.
        if (!entry->isVisible())
            continue;
        if (!entry->isEnabled())
            return false;
        any = true;
    }
    // Both the visible actions and the window's own menusEnabled flag must agree that menus are
    // on.
    return any && w.menusEnabled();
}

} // namespace

class SessionTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyProgramLogsLoginAndLogout_data();
    void everyProgramLogsLoginAndLogout();
    void loginRefusals_data();
    void loginRefusals();
    void masterKeyLogsInItsOwner();
    void legacyPasswordIsAcceptedOnceAndRehashed();
    void commandLineLogin_data();
    void commandLineLogin();
    void cancellingFirstLoginEndsWithoutLog();
    void changingUserLogsOneLogout();
    void statusBarShowsSessionAndClock();
    void startupErrorsStopBeforeLogin_data();
    void startupErrorsStopBeforeLogin();

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingResponder> m_messages;
};

void SessionTest::init()
{
    // The fixed moment is what the login rows' FCH_BTR and HRA_BTR and the status bar texts are
    // compared against below.
    Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(14, 5, 9)));
    m_messages = std::make_unique<RecordingResponder>();
    m_folder = std::make_unique<ProgramFolder>();
    // A skip from init skips the current test function, and cleanup still runs.
    if (!m_folder->unavailable().isEmpty())
        QSKIP(qPrintable(m_folder->unavailable()));
}

void SessionTest::cleanup()
{
    m_folder.reset();
    m_messages.reset();
    Clock::reset();
    // commandLineLogin puts a token in the environment; unsetting it here keeps it from reaching a
    // later case.
    qunsetenv(LaunchToken::EnvironmentVariable);
}

void SessionTest::everyProgramLogsLoginAndLogout_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("loginText");
    QTest::addColumn<QString>("logoutText");
    // The waiters' terminal opens its tables at once; this folder has none.
    QTest::addColumn<QStringList>("loginMessages");
    QTest::newRow("launcher") << u"INTEGRADOR"_s << u"Inicio de Sesion en, Quendra®"_s
                              << u"Sesion Terminada en, Quendra®"_s << QStringList();
    QTest::newRow("sales") << u"VENTAS"_s << u"Inicio de Sesion en, Ventas"_s
                           << u"Sesion Terminada en, Ventas"_s << QStringList();
    // Only the table service shows a message at login, because it opens its tables at once.
    QTest::newRow("table service")
        << u"Salonex"_s << u"Inicio de Sesion en, Ventas Mesas"_s
        << u"Sesion Terminada en, Ventas Mesas"_s << QStringList{u"No hay mesas creadas"_s};
    QTest::newRow("inventory") << u"INVENTARIO"_s << u"Inicio de Sesion en, Inventario"_s
                               << u"Sesion Terminada en, Inventario"_s << QStringList();
    QTest::newRow("security") << u"SEGURIDAD"_s << u"Inicio de Sesion en, Seguridad"_s
                              << u"Sesion Terminada en, Seguriad"_s << QStringList();
    QTest::newRow("audit") << u"Auditoria"_s << u"Inicio de Sesion en, Auditoria"_s
                           << u"Sesion Terminada en, Auditoria"_s << QStringList();
}

void SessionTest::everyProgramLogsLoginAndLogout()
{
    QFETCH(QString, program);
    QFETCH(QString, loginText);
    QFETCH(QString, logoutText);
    QFETCH(QStringList, loginMessages);
    auto w = makeProgram(program);
    bool ended = false;
    w->setTerminateHandler([&] { ended = true; });
    // The program name goes in as the first argument. A successful start-up sets EST_Inc to 1,
    // while startupErrorsStopBeforeLogin expects 0.
    QVERIFY(w->startUp(m_folder->wdir(), {program}));
    QCOMPARE(w->EST_Inc, 1);
    QVERIFY(!w->menusEnabled());
    for (QAction *entry : w->menuBar()->actions())
        QVERIFY(!entry->isEnabled());
    LoginWindow *login = w->loginWindow();
    QVERIFY(login);
    login->txtUsuario()->setText(u"ADMIN"_s);
    login->txtContrasena()->setText(QString::fromLatin1(ProgramFolder::kAdminPassword));
    login->submitCredentials();
    // An accepted password sets EST_Ses to 0 on the login window.
    QCOMPARE(login->EST_Ses, 0);
    w->sessionTick();
    QVERIFY(w->sessionActive());
    QVERIFY(menusEnabled(*w));
    w->sessionTick(); // a later tick starts nothing again
    QCOMPARE(m_folder->logCount(loginText), 1);
    // ADMIN is the prepared folder's user with id 1 and group 1.
    QCOMPARE(w->IDU_Act, 1);
    QCOMPARE(w->USG_Act, 1);
    QCOMPARE(w->USN_Act, u"ADMIN"_s);
    QVERIFY(!w->loginWindow());
    QCOMPARE(m_messages->texts(), loginMessages);

    // Reads the login row's user code, date and time. The time is stored as text and read back
    // with hora_desde_texto before it is compared with 14:05:09.
    const auto row =
        firstRow(m_folder->db(),
                 u"SELECT COD_USR, FCH_BTR, HRA_BTR FROM USR_BTR WHERE ACC_BTR = ?"_s, {loginText});
    QVERIFY(row);
    QCOMPARE(row->value(0).toInt(), 1);
    QCOMPARE(row->value(1).toDate(), QDate(2026, 3, 15));
    QCOMPARE(hora_desde_texto(row->value(2).toString()), QTime(14, 5, 9));

    // Closing the window runs the terminate handler and logs the logout. The total of 2 is that
    // logout plus the one login.
    w->close();
    QVERIFY(ended);
    QCOMPARE(m_messages->texts(), loginMessages); // closing adds none
    QCOMPARE(m_folder->logCount(logoutText), 1);
    QCOMPARE(m_folder->logCount(), 2);
}

void SessionTest::loginRefusals_data()
{
    // Page 0 of pctDatosdeUsuarios takes a name and password; page 1 takes a master key alone.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("masterKey");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // Kinds are kept as ints in the table and compared as ints against the recorded kind.
    const int info = int(Kind::Information), error = int(Kind::Error);
    QTest::newRow("no user name") << 0 << QString() << u"x"_s << QString() << info
                                  << u"Tiene que introducir un nombre de usuario"_s;
    QTest::newRow("no password") << 0 << u"ADMIN"_s << QString() << QString() << error
                                 << u"Tiene que introducir una Contrasena"_s;
    QTest::newRow("no master key") << 1 << QString() << QString() << QString() << error
                                   << u"Tiene que introducir una Clave Maestra"_s;
    QTest::newRow("wrong password") << 0 << u"ADMIN"_s << u"otra"_s << QString() << info
                                    << u"Nombre de Usuario Y/O Contraseña Incorrecto"_s;
    QTest::newRow("unknown master key") << 1 << QString() << QString() << u"NADIE"_s << info
                                        << u"Nombre de Usuario Y/O Contraseña Incorrecto"_s;
    QTest::newRow("disabled user") << 0 << u"PEDRO"_s << u"pedro1"_s << QString() << info
                                   << u"Este Usuario ha sido deshabilitado para usar el Sistema"_s;
    QTest::newRow("disabled user's master key")
        << 1 << QString() << QString() << u"LLAVE9"_s << info
        << u"Este Usuario ha sido deshabilitado para usar el Sistema"_s;
    // The quotes reach the check as an ordinary name and password, and the pair is refused like
    // any wrong one.
    QTest::newRow("apostrophe is only text")
        << 0 << u"ADMIN' OR '1'='1"_s << u"' OR '1'='1"_s << QString() << info
        << u"Nombre de Usuario Y/O Contraseña Incorrecto"_s;
}

void SessionTest::loginRefusals()
{
    QFETCH(int, page);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, masterKey);
    QFETCH(int, kind);
    QFETCH(QString, message);
    // PEDRO is added with false in the fourth argument, which is what the two "deshabilitado" rows
    // refuse. LLAVE9 is his master key.
    m_folder->addUser(u"PEDRO"_s, u"pedro1"_s, 3, false, u"LLAVE9"_s);
    auto w = makeProgram(u"SEGURIDAD"_s);
    QVERIFY(w->startUp(m_folder->wdir(), {}));
    LoginWindow *login = w->loginWindow();
    login->pctDatosdeUsuarios()->setCurrentIndex(page);
    login->txtUsuario()->setText(user);
    login->txtContrasena()->setText(password);
    login->txtClaveMestra()->setText(masterKey);
    login->submitCredentials();
    // Each refusal shows exactly one message.
    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(int(m_messages->shown.first().first), kind);
    QCOMPARE(m_messages->shown.first().second, message);
    w->sessionTick();
    QVERIFY(!w->sessionActive());
    // A refused login keeps the same login window open rather than replacing it.
    QCOMPARE(w->loginWindow(), login);
    // A wrong name, password or key is a failed try, and every failed try is logged.
    const bool failedTry = message == u"Nombre de Usuario Y/O Contraseña Incorrecto"_s;
    // Empty fields and disabled users write no log row; only the wrong-credential rows add one.
    QCOMPARE(m_folder->logCount(), failedTry ? 1 : 0);
    QCOMPARE(m_folder->logCount(u"Intento de Inicio de Sesion fallido en, Seguridad"_s),
             failedTry ? 1 : 0);
}

void SessionTest::masterKeyLogsInItsOwner()
{
    // Two users hold keys, so the login proves the key picks its owner, LUIS, rather than the
    // first user that has a key.
    m_folder->addUser(u"ANA"_s, u"ana1"_s, 3, true, u"LLAVE1"_s);
    const int luis = m_folder->addUser(u"LUIS"_s, u"luis1"_s, 4, true, u"LLAVE2"_s);
    auto w = makeProgram(u"VENTAS"_s);
    QVERIFY(w->startUp(m_folder->wdir(), {}));
    w->loginWindow()->pctDatosdeUsuarios()->setCurrentIndex(1);
    w->loginWindow()->txtClaveMestra()->setText(u"LLAVE2"_s);
    // Enter released in the field acts as "&Aceptar".
    w->loginWindow()->masterKeyKeyReleased(Qt::Key_Return);
    w->sessionTick();
    QVERIFY(w->sessionActive());
    QCOMPARE(w->IDU_Act, luis);
    QCOMPARE(w->USG_Act, 4);
    QCOMPARE(w->USN_Act, u"LUIS"_s);
}

void SessionTest::legacyPasswordIsAcceptedOnceAndRehashed()
{
    // The user is created without a password. Then both columns are overwritten with
    // encriptar_clave values, the old stored form that this login must still accept.
    const int id = m_folder->addUser(u"VIEJO"_s, QString(), 3);
    run(m_folder->db(), u"UPDATE DAT_USR SET CNT_USR = ?, CVM_USR = ? WHERE ID_USR = ?"_s,
        {encriptar_clave(u"vieja"_s), encriptar_clave(u"LLAVE"_s), id});
    auto w = makeProgram(u"INVENTARIO"_s);
    QVERIFY(w->startUp(m_folder->wdir(), {}));
    w->loginWindow()->txtUsuario()->setText(u"VIEJO"_s);
    w->loginWindow()->txtContrasena()->setText(u"vieja"_s);
    w->loginWindow()->submitCredentials();
    w->sessionTick();
    QCOMPARE(w->IDU_Act, id);
    const QString stored =
        scalar(m_folder->db(), u"SELECT CNT_USR FROM DAT_USR WHERE ID_USR = ?"_s, {id}).toString();
    // After one accepted login, the stored password is a hash that verifies against the same plain
    // text.
    QVERIFY(Secrets::isHash(stored));
    QCOMPARE(Secrets::verify(u"vieja"_s, stored), Secrets::Match::Yes);
    // The master key is still in the old form until it is used.
    QCOMPARE(
        scalar(m_folder->db(), u"SELECT CVM_USR FROM DAT_USR WHERE ID_USR = ?"_s, {id}).toString(),
        encriptar_clave(u"LLAVE"_s));
}

void SessionTest::commandLineLogin_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tokenFor"); // "" none, "self", "other", "used", "expired"
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("message");
    // Each row changes one thing from the valid hand-over: mode "1", the user's id, and an unused,
    // unexpired token issued for that user.
    QTest::newRow("launcher hand-over")
        << QStringList{u"1"_s, u"ID"_s} << u"self"_s << true << QString();
    QTest::newRow("spaces around the mode")
        << QStringList{u" 1 "_s, u"ID"_s} << u"self"_s << true << QString();
    QTest::newRow("no token") << QStringList{u"1"_s, u"ID"_s} << QString() << false << QString();
    QTest::newRow("token of another user")
        << QStringList{u"1"_s, u"ID"_s} << u"other"_s << false << QString();
    QTest::newRow("token used already")
        << QStringList{u"1"_s, u"ID"_s} << u"used"_s << false << QString();
    QTest::newRow("token expired")
        << QStringList{u"1"_s, u"ID"_s} << u"expired"_s << false << QString();
    // "1" without an id, an id with no user, and mode 2 all fall back to the login window without
    // a message. Only the non-number mode shows one.
    QTest::newRow("1 alone") << QStringList{u"1"_s} << u"self"_s << false << QString();
    QTest::newRow("unknown id") << QStringList{u"1"_s, u"999"_s} << u"self"_s << false << QString();
    QTest::newRow("mode 2") << QStringList{u"2"_s, u"ID"_s} << u"self"_s << false << QString();
    QTest::newRow("not a number") << QStringList{u"abc"_s, u"ID"_s} << u"self"_s << false
                                  << u"'abc' no es un valor entero valido"_s;
}

void SessionTest::commandLineLogin()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, tokenFor);
    QFETCH(bool, loggedIn);
    QFETCH(QString, message);
    const int id = m_folder->addUser(u"CAJERA"_s, u"caja1"_s, 4);
    const int other = m_folder->addUser(u"OTRO"_s, u"otro1"_s, 4);
    // "ID" in the arguments becomes CAJERA's real id.
    arguments.replaceInStrings(u"ID"_s, QString::number(id));
    if (!tokenFor.isEmpty()) {
        // The token goes to OTRO for the "other" row and to CAJERA otherwise.
        const QString token =
            LaunchToken::issue(m_folder->db(), tokenFor == u"other"_s ? other : id);
        // Redeeming once uses the token up before the program sees it.
        if (tokenFor == u"used"_s)
            QVERIFY(LaunchToken::redeem(m_folder->db(), token, id));
        // Moving the fixed clock past the token's lifetime after issuing it makes it expired at
        // start-up.
        if (tokenFor == u"expired"_s)
            Clock::setFixed(Clock::now().addSecs(LaunchToken::LifetimeSeconds + 1));
        qputenv(LaunchToken::EnvironmentVariable, token.toLatin1());
    }
    auto w = makeProgram(u"VENTAS"_s);
    // The arguments are the program name followed by the row's mode and id.
    QVERIFY(w->startUp(m_folder->wdir(), QStringList{u"VENTAS"_s} + arguments));
    QCOMPARE(w->sessionActive(), loggedIn);
    // IDU_Act stays 0 when no one is logged in.
    QCOMPARE(w->IDU_Act, loggedIn ? id : 0);
    QCOMPARE(bool(w->loginWindow()), !loggedIn);
    QCOMPARE(m_folder->logCount(u"Inicio de Sesion en, Ventas"_s), loggedIn ? 1 : 0);
    QCOMPARE(m_messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The token never survives in the environment for a program it starts.
    QVERIFY(qEnvironmentVariableIsEmpty(LaunchToken::EnvironmentVariable));
}

void SessionTest::cancellingFirstLoginEndsWithoutLog()
{
    auto w = makeProgram(u"Auditoria"_s);
    bool ended = false;
    w->setTerminateHandler([&] { ended = true; });
    QVERIFY(w->startUp(m_folder->wdir(), {}));
    // Cancelling the first login window ends the program before any session exists, so nothing is
    // logged.
    w->loginWindow()->cancelLogin();
    QVERIFY(ended);
    QCOMPARE(m_folder->logCount(), 0);
}

void SessionTest::changingUserLogsOneLogout()
{
    const int second = m_folder->addUser(u"MARTA"_s, u"marta1"_s, 2);
    auto w = makeProgram(u"SEGURIDAD"_s);
    bool ended = false;
    w->setTerminateHandler([&] { ended = true; });
    QVERIFY(w->startUp(m_folder->wdir(), {}));
    // logIn with the account of id 1 starts the session without going through the login window.
    w->logIn(*UserAccounts::byId(m_folder->db(), 1));
    QVERIFY(w->sessionActive());

    w->changeUser();
    QVERIFY(!w->menusEnabled());
    QCOMPARE(w->IDU_Act, 0);
    QCOMPARE(w->USN_Act, u"ADMIN"_s); // the status bar keeps the old name until the next login
    QVERIFY(w->loginWindow());
    QCOMPARE(m_folder->logCount(u"Sesion Terminada en, Seguriad"_s), 1);
    // The logout row carries the code of the user whose session ended, ADMIN's 1.
    QCOMPARE(scalar(m_folder->db(), u"SELECT COD_USR FROM USR_BTR WHERE ACC_BTR = ?"_s,
                    {u"Sesion Terminada en, Seguriad"_s})
                 .toInt(),
             1);

    w->loginWindow()->txtUsuario()->setText(u"MARTA"_s);
    w->loginWindow()->txtContrasena()->setText(u"marta1"_s);
    w->loginWindow()->submitCredentials();
    w->sessionTick();
    QCOMPARE(w->IDU_Act, second);
    // The second login adds its own entry to ADMIN's earlier one.
    QCOMPARE(m_folder->logCount(u"Inicio de Sesion en, Seguridad"_s), 2);

    // A second change, then cancelling the new login: the program ends, no second logout.
    w->changeUser();
    w->loginWindow()->cancelLogin();
    QVERIFY(ended);
    // The count of 2 comes from the two changeUser calls. Cancelling the login that follows adds
    // none.
    QCOMPARE(m_folder->logCount(u"Sesion Terminada en, Seguriad"_s), 2);
}

void SessionTest::statusBarShowsSessionAndClock()
{
    auto w = makeProgram(u"INVENTARIO"_s);
    // Before start-up, the status bar shows only its labels.
    QCOMPARE(w->statusText(0), u"Usuario:"_s);
    w->sessionTick(); // before start-up finished: nothing happens
    QCOMPARE(w->statusText(1), u"Fecha:"_s);
    QVERIFY(w->startUp(m_folder->wdir(), {}));
    w->logIn(*UserAccounts::byId(m_folder->db(), 1));
    QCOMPARE(w->statusText(0), u"Usuario: ADMIN"_s);
    // The date reads as day/month/year from the fixed clock.
    QCOMPARE(w->statusText(1), u"Fecha: 15/03/2026"_s);
    // The 24-hour clock, not the stored times' "02:05:09 PM".
    QCOMPARE(w->statusText(2), u"Hora: 14:05:09"_s);
}

void SessionTest::startupErrorsStopBeforeLogin_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("expected");
    // Each row breaks one file or setting and names the text the single error message must
    // contain.
    QTest::newRow("no configuration file")
        << u"SEGURIDAD"_s << u"config"_s << u"SIS_BD_CFGCN.cbd"_s;
    QTest::newRow("bad setting") << u"INVENTARIO"_s << u"ini"_s << u"database/driver"_s;
    QTest::newRow("newer schema") << u"Auditoria"_s << u"version"_s << u"mas reciente"_s;
    QTest::newRow("no database") << u"INTEGRADOR"_s << u"name"_s << u"NOEXISTE"_s;
    QTest::newRow("corrupted shift file") << u"VENTAS"_s << u"shift"_s << u"SIS_BD_LPM.db"_s;
    QTest::newRow("missing shift file") << u"VENTAS"_s << u"noshift"_s << u"SIS_BD_LPM.db"_s;
}

void SessionTest::startupErrorsStopBeforeLogin()
{
    QFETCH(QString, program);
    QFETCH(QString, breakage);
    QFETCH(QString, expected);
    const QString shiftFile = m_folder->wdir() + u"/Datos/BD/SIS_BD_LPM.db"_s;
    // The breakages are: the connection file removed, an unsupported driver written, the stored
    // schema version raised one past the program's, a database name that does not exist, or the
    // shift file replaced or removed.
    if (breakage == u"config"_s)
        QFile::remove(m_folder->wdir() + u"/Datos/BD/SIS_BD_CFGCN.cbd"_s);
    else if (breakage == u"ini"_s)
        m_folder->writeFile(u"Datos/BD/SIS_BD.ini"_s, "[database]\ndriver=access\n");
    else if (breakage == u"version"_s)
        run(m_folder->db(), u"UPDATE SIS_VER SET VER_SIS = VER_SIS + 1"_s);
    else if (breakage == u"name"_s)
        m_folder->writeFile(u"Datos/BD/SIS_BD_CFGCN.cbd"_s, "NOEXISTE\r\n");
    else if (breakage == u"shift"_s) {
        // The SQLite side files are removed, so only the 4096 bytes of 'x' make up the shift
        // database.
        QFile::remove(shiftFile + u"-wal"_s);
        QFile::remove(shiftFile + u"-shm"_s);
        m_folder->writeFile(u"Datos/BD/SIS_BD_LPM.db"_s, QByteArray(4096, 'x'));
    } else if (breakage == u"noshift"_s)
        QFile::remove(shiftFile);
    // Takes a snapshot of the shift file before start-up, or empty bytes when it cannot be opened,
    // for the comparison at the end.
    const QByteArray shiftBefore = [&] {
        QFile f(shiftFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    auto w = makeProgram(program);
    // Each breakage makes startUp return false.
    QVERIFY(!w->startUp(m_folder->wdir(), {}));
    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown.first().first, Kind::Error);
    QVERIFY2(m_messages->shown.first().second.contains(expected),
             qPrintable(m_messages->shown.first().second));
    // A failed start-up leaves EST_Inc at 0 and opens no login window.
    QCOMPARE(w->EST_Inc, 0);
    QVERIFY(!w->loginWindow());
    QVERIFY(!w->menusEnabled());
    QCOMPARE(m_folder->logCount(), 0);
    // A damaged or missing shift file is reported, never recreated.
    QFile after(shiftFile);
    // Compares the shift file's bytes after the failed start-up with the earlier snapshot.
    QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), shiftBefore);
}

QTEST_MAIN(SessionTest)
#include "tst_session.moc"
