// A station keeps working through a restart of its database server: the
// connection is opened again on the next try, also when the server was still
// down at the first one, and the session's heartbeat goes on. The server is a
// private one of this test, so the suite's shared server is never restarted.
#include "frame/Clock.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/WorkingSession.h"
#include "schema/Initializer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

class ServerRestartTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void stationCarriesOnAfterARestart();
    void stationWaitsOutAServerThatIsDown();

private:
    QString server(const QString &command);
    bool works();

    QTemporaryDir m_dir;
    InstallSettings m_settings;
    QSqlDatabase m_station;
    std::shared_ptr<WorkingSession> m_session;
};

QString ServerRestartTest::server(const QString &command)
{
    QProcess script;
    script.start(u"bash"_s, {QStringLiteral(QUENDRA_SOURCE_DIR "/scripts/mariadb-test-server.sh"),
                             command, m_dir.filePath(u"server"_s)});
    if (!script.waitForFinished(120000) || script.exitCode() != 0)
        qWarning("%s", script.readAllStandardError().constData());
    return QString::fromUtf8(script.readAllStandardOutput());
}

bool ServerRestartTest::works()
{
    try {
        return scalar(m_station, u"SELECT COUNT(*) FROM DAT_USR"_s).toInt() >= 1;
    } catch (const DbError &) {
        return false;
    }
}

void ServerRestartTest::initTestCase()
{
    if (QStandardPaths::findExecutable(u"mariadbd"_s).isEmpty() &&
        QStandardPaths::findExecutable(u"mariadbd"_s, {u"/usr/sbin"_s}).isEmpty())
        QSKIP("no MariaDB server installed");
    const QRegularExpressionMatch port =
        QRegularExpression(u"PORT=(\\d+)"_s).match(server(u"start"_s));
    QVERIFY2(port.hasMatch(), "the private MariaDB server did not start");
    m_settings.driver = u"mariadb"_s;
    m_settings.port = port.captured(1).toInt();
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"restart_admin"_s);
        admin.setHostName(m_settings.host);
        admin.setPort(m_settings.port);
        admin.setUserName(m_settings.user);
        admin.setPassword(m_settings.password);
        QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
        run(admin, u"CREATE DATABASE quendra_restart CHARACTER SET utf8mb4"_s);
        admin.close();
    }
    QSqlDatabase::removeDatabase(u"restart_admin"_s);
    m_station =
        openSharedDatabase(u"restart_station"_s, m_settings, m_dir.path(), u"quendra_restart"_s);
    schema::initialize(m_station, {false, u"clave-de-prueba"_s});
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    m_session = WorkingSession::begin(m_station, u"Ventas"_s);
}

void ServerRestartTest::cleanupTestCase()
{
    m_session.reset();
    m_station = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"restart_station"_s);
    server(u"stop"_s);
    Clock::reset();
}

void ServerRestartTest::stationCarriesOnAfterARestart()
{
    QVERIFY(works());
    server(u"restart"_s);
    // The first statement may meet the dropped connection; the next one works.
    works();
    QVERIFY(works());
    // The heartbeat goes on, so the cleanup never takes this live session for dead.
    run(m_station, u"UPDATE SIS_SES SET HBT_SES = 0 WHERE ID_SES = ?"_s, {m_session->id()});
    Clock::setFixed(Clock::now().addSecs(WorkingSession::BeatSeconds + 1));
    m_session->beat();
    QVERIFY(scalar(m_station, u"SELECT HBT_SES FROM SIS_SES WHERE ID_SES = ?"_s, {m_session->id()})
                .toLongLong() > 0);
}

void ServerRestartTest::stationWaitsOutAServerThatIsDown()
{
    QVERIFY(works());
    server(u"stop"_s);
    // Tries while the server is down fail with a clear message...
    for (int i = 0; i < 3; ++i) {
        try {
            scalar(m_station, u"SELECT 1"_s);
            QFAIL("a statement went through with the server down");
        } catch (const DbError &e) {
            QVERIFY2(e.cause() == DbError::Cause::ConnectionLost ||
                         e.userText().contains(u"conectar"_s),
                     qPrintable(e.userText()));
        }
    }
    // ...and the first try after it is back works, with no restart of the program.
    server(u"restart"_s);
    QVERIFY(works());
}

QTEST_GUILESS_MAIN(ServerRestartTest)
#include "tst_server_restart.moc"
