/*
 * Tests the launcher window and ModuleStarter inside a temporary ProgramFolder. Module buttons
 * stay hidden until a login, and after it only VENTAS, the one module whose program file was
 * written, is enabled besides cmdSalir. Other tests check the starter's path and argument rules,
 * and start a real SEGURIDAD process twice, each copy logging itself in. Each test gets a fresh
 * folder and message recorder from init and is skipped when the folder cannot be made.
 */
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/LoginWindow.h"
#include "launcher/LauncherMainWindow.h"
#include "launcher/ModuleStarter.h"

#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace quendra;

class LauncherTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttonsFollowSessionAndFiles();
    void moduleArguments();
    void startedModuleLogsItselfIn();

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingResponder> m_messages;
};

void LauncherTest::init()
{
    m_messages = std::make_unique<RecordingResponder>();
    m_folder = std::make_unique<ProgramFolder>();
    if (!m_folder->unavailable().isEmpty())
        QSKIP(qPrintable(m_folder->unavailable()));
}

void LauncherTest::cleanup()
{
    m_folder.reset();
    m_messages.reset();
}

void LauncherTest::buttonsFollowSessionAndFiles()
{
    // With an empty folder, programPath yields a path starting with "/VENTAS" (compare
    // moduleArguments); mid(1) drops the slash so writeFile gets a path relative to the folder.
    m_folder->writeFile(ModuleStarter::programPath({}, u"VENTAS"_s).mid(1), "program");
    LauncherMainWindow w;
    w.setTerminateHandler([] {});
    QVERIFY(w.startUp(m_folder->wdir(), {}));
    const QStringList modules{u"cmdAuditoria"_s, u"cmdVentas"_s, u"cmdInventario"_s,
                              u"cmdSeguridad"_s, u"cmdSalir"_s};
    for (const QString &name : modules)
        QVERIFY2(w.button(name)->isHidden(), qPrintable(name));

    // Logging in user 1 writes one login row to the log and shows every button; of the modules,
    // only VENTAS, whose program was written above, is enabled.
    w.logIn(*UserAccounts::byId(m_folder->db(), 1));
    QVERIFY(w.sessionActive());
    QCOMPARE(m_folder->logCount(u"Inicio de Sesion en, Quendra®"_s), 1);
    for (const QString &name : modules)
        QVERIFY2(!w.button(name)->isHidden(), qPrintable(name));
    QVERIFY(w.button(u"cmdVentas"_s)->isEnabled());
    QVERIFY(w.button(u"cmdSalir"_s)->isEnabled());
    QVERIFY(!w.button(u"cmdAuditoria"_s)->isEnabled());
    QVERIFY(!w.button(u"cmdInventario"_s)->isEnabled());
    QVERIFY(!w.button(u"cmdSeguridad"_s)->isEnabled());

    // A user change hides the buttons again until the next login.
    w.changeUser();
    for (const QString &name : modules)
        QVERIFY2(w.button(name)->isHidden(), qPrintable(name));
    QVERIFY(!w.menusEnabled());
    QVERIFY(!w.menuBar()->actions().first()->isEnabled());
}

void LauncherTest::moduleArguments()
{
    QCOMPARE(ModuleStarter::arguments(7), (QStringList{u"1"_s, u"7"_s}));
    QVERIFY(
        ModuleStarter::programPath(u"/opt/q"_s, u"SEGURIDAD"_s).startsWith(u"/opt/q/SEGURIDAD"_s));
}

void LauncherTest::startedModuleLogsItselfIn()
{
    // The real program, copied beside this folder's configuration, started as the launcher does.
    const QString source = QStringLiteral(QUENDRA_PROGRAM_DIR "/SEGURIDAD");
    if (!QFile::exists(source))
        QSKIP("SEGURIDAD has not been built");
    QVERIFY(QFile::copy(source, m_folder->wdir() + u"/SEGURIDAD"_s));
    const int id = m_folder->addUser(u"AUDITOR"_s, u"aud1"_s, 2);
    // The offscreen platform lets the started modules, which inherit this environment, open their
    // windows without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pressed twice: two independent copies, each logged in on its own token.
    qint64 first = 0;
    qint64 second = 0;
    // Each start writes the new process id into first or second, which the kill calls below use;
    // the two ids must differ.
    QVERIFY(ModuleStarter::start(m_folder->db(), m_folder->wdir(), u"SEGURIDAD"_s, id, &first));
    QVERIFY(ModuleStarter::start(m_folder->db(), m_folder->wdir(), u"SEGURIDAD"_s, id, &second));
    QVERIFY(first != second);
    // Waits up to 20 s for both copies to write their own login row.
    QTRY_COMPARE_WITH_TIMEOUT(m_folder->logCount(u"Inicio de Sesion en, Seguridad"_s), 2, 20000);
    ::kill(pid_t(first), SIGTERM);
    ::kill(pid_t(second), SIGTERM);
    // Both login rows are credited to the user id that was passed to start.
    QCOMPARE(scalar(m_folder->db(),
                    u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ? AND COD_USR = ?"_s,
                    {u"Inicio de Sesion en, Seguridad"_s, id})
                 .toInt(),
             2);
    // The launcher itself wrote nothing, and both tokens are spent.
    QCOMPARE(m_folder->logCount(), 2);
    QCOMPARE(scalar(m_folder->db(), u"SELECT COUNT(*) FROM SIS_TKN"_s).toInt(), 0);
}

QTEST_MAIN(LauncherTest)
#include "tst_launcher.moc"
