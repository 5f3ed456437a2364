/*
 * Checks that the program can reach its database through the unixODBC driver manager instead of a
 * direct driver. The test writes an odbc.ini whose data source points at the MariaDB test server
 * and sets ODBCINI to that file. It then switches the program's settings file to the odbc driver
 * and starts the security program. After a login and a close, it reads both log entries back
 * through the folder's own connection.
 */
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "frame/Db.h"
#include "frame/LoginWindow.h"
#include "security/SecurityMainWindow.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// The unixODBC path: line 1 names a data source of the ODBC configuration.
class OdbcTest : public QObject
{
    Q_OBJECT
private slots:
    void programConnectsThroughDataSource();
};

void OdbcTest::programConnectsThroughDataSource()
{
    RecordingResponder messages;
    ProgramFolder folder;
    // The folder reports why it cannot be prepared; a non-empty reason skips the test instead of
    // failing it.
    if (!folder.unavailable().isEmpty())
        QSKIP(qPrintable(folder.unavailable()));
    if (!folder.isMariaDb())
        QSKIP("the ODBC data source points at the MariaDB test server");
    const QString odbcIni = folder.wdir() + u"/odbc.ini"_s;
    // The section name and the Database key both take the folder's data source name, so the data
    // source opens the folder's own database. Host and port come from the environment, and an
    // unset variable leaves its value empty.
    folder.writeFile(u"odbc.ini"_s, "[" + folder.dataSourceName().toLatin1() +
                                        "]\nDriver=MariaDB Unicode\nServer=" +
                                        qgetenv("QUENDRA_TEST_MARIADB_HOST") +
                                        "\nPort=" + qgetenv("QUENDRA_TEST_MARIADB_PORT") +
                                        "\nDatabase=" + folder.dataSourceName().toLatin1() + "\n");
    // The driver manager looks for user data sources in the file named by ODBCINI, so this must be
    // set before startUp opens the connection.
    qputenv("ODBCINI", odbcIni.toLocal8Bit());
    // The user and password go into the program's settings file, not the data source, alongside
    // driver=odbc.
    folder.writeFile(u"Datos/BD/SIS_BD.ini"_s,
                     "[database]\ndriver=odbc\nuser=" + qgetenv("QUENDRA_TEST_MARIADB_USER") +
                         "\npassword=" + qgetenv("QUENDRA_TEST_MARIADB_PASSWORD") + "\n");

    SecurityMainWindow w;
    w.setTerminateHandler([] {});
    // On failure, the recorded message texts are joined with '|' to explain why start-up refused.
    QVERIFY2(w.startUp(folder.wdir(), {}), qPrintable(messages.texts().join(u'|')));
    QCOMPARE(w.database().driverName(), u"QODBC"_s);
    w.loginWindow()->txtUsuario()->setText(u"ADMIN"_s);
    w.loginWindow()->txtContrasena()->setText(QString::fromLatin1(ProgramFolder::kAdminPassword));
    w.loginWindow()->submitCredentials();
    w.sessionTick();
    QVERIFY(w.sessionActive());
    // Closing the window ends the session, which writes the logout entry checked below.
    w.close();
    // Written through ODBC, read back through the direct driver.
    QCOMPARE(folder.logCount(u"Inicio de Sesion en, Seguridad"_s), 1);
    QCOMPARE(folder.logCount(u"Sesion Terminada en, Seguriad"_s), 1);
}

QTEST_MAIN(OdbcTest)
#include "tst_odbc.moc"
