/*
 * End-to-end tests of the web export against the engine under test and the test FTP and HTTP
 * servers. Each test builds an ExportSite and runs a WebExport job through exportRange, which
 * records the job's status texts, last upload progress, outcome and message. It then checks what
 * reached the FTP folder, what the import page received, what is left in the staging tables and
 * the program folder, and whether the REX_LCK lock was freed. Tests skip when the site reports
 * something unavailable.
 */
#include "ExportSite.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"
#include "export/ExportLock.h"
#include "export/ExportWindow.h"
#include "export/ExportWindows.h"
#include "export/GzipFile.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Secrets.h"
#include "frame/UserAccounts.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// The message a successful export ends with; several tests compare against it.
const QString Sent = u"Se han enviado los datos al Servidor WEB"_s;
// The export name for branch 3 from 1 to 7 May 2024; the uploaded file is this name plus
// ".sql.gz".
const QString PartName = u"exp_3_1_5_2024_a_7_5_2024"_s;

// What one export run leaves for the checks.
struct Run
{
    WebExport::Outcome outcome;
    QString message;
    QStringList statuses;
    // The progress bar during the upload: its last value and maximum.
    QPair<int, int> uploadProgress;
};

// The lambdas capture the job and r by reference. This holds only because they run inside
// job.run(), before either goes out of scope. onStatus lets a test act on the job at a given step,
// for example to stop it.
Run exportRange(ExportSite &site, const QDate &a, const QDate &b,
                const std::function<void(WebExport &, const QString &)> &onStatus = {})
{
    WebExport job(site.setup(), ExportRange::ordered(a, b));
    Run r;
    QObject::connect(&job, &WebExport::statusChanged, [&](const QString &status) {
        r.statuses << status;
        if (onStatus)
            onStatus(job, status);
    });
    QObject::connect(&job, &WebExport::progressChanged, [&](int value, int maximum) {
        // Progress counts only while the last status starts with "Enviando", that is during the
        // upload. value() yields an empty string before the first status instead of reading out of
        // range.
        if (r.statuses.value(r.statuses.size() - 1).startsWith(u"Enviando"_s))
            r.uploadProgress = {value, maximum};
    });
    job.run();
    r.outcome = job.outcome();
    r.message = job.message();
    return r;
}

// The statements of a dump, one per entry.
QStringList statements(const QByteArray &sql)
{
    QStringList out;
    // Text literals escape their line breaks, so a raw ";\n" can only close a statement.
    for (const QString &s : QString::fromUtf8(sql).split(u";\n"_s, Qt::SkipEmptyParts))
        out << s;
    return out;
}

// Reads the uploaded file straight from the FTP server's folder on disk. It returns empty when the
// file is missing or not valid gzip, so statements() of it then counts zero.
QByteArray arrived(const ExportSite &site, const QString &name)
{
    bool ok = false;
    const QByteArray sql = GzipFile::decompress(site.remotePath(name + u".sql.gz"_s), &ok);
    return ok ? sql : QByteArray();
}

bool lockFree(const QSqlDatabase &db)
{
    // The lock counts as held while any REX_LCK row has a non-empty token.
    return !exists(db, u"SELECT 1 FROM REX_LCK WHERE TKN_LCK <> ''"_s);
}

} // namespace

class TestWebExport : public QObject
{
    Q_OBJECT
private slots:
    void wholeExportArrivesAndLoadsBack();
    void rangeWithoutInvoicesSendsTheCompany();
    void failedStepNamesItselfAndNextExportSucceeds_data();
    void failedStepNamesItselfAndNextExportSucceeds();
    void badParametersStopBeforeStaging_data();
    void badParametersStopBeforeStaging();
    void oneExportAtATimePerSite();
    void stopLeavesNothingBehind();
    void dumpAccountComesFromAnOwnerOnlyFile();
    void windowSendsOffItsThread();
};

void TestWebExport::wholeExportArrivesAndLoadsBack()
{
    ExportSite site;
    if (!site.unavailable().isEmpty())
        QSKIP(qPrintable(site.unavailable()));
    // Picked in reverse order.
    const Run r = exportRange(site, QDate(2024, 5, 7), QDate(2024, 5, 1));
    QCOMPARE(r.message, Sent);
    QCOMPARE(r.outcome, WebExport::Outcome::Sent);
    QCOMPARE(
        r.statuses,
        QStringList({u"Generando Datos para ser Enviados"_s, u"Creando Archivo de Envio de Datos"_s,
                     u"Comprimiendo Archivo de Envio de Datos"_s,
                     u"Enviando Archivo de Envio de Datos Comprimido al Servidor WEB"_s,
                     u"Ejecutando Comandos en el Servidor WEB"_s,
                     u"Limpiando Datos y Archivos Temporales"_s, u"En Espera"_s}));
    // The bar followed the bytes sent to the end.
    QVERIFY(r.uploadProgress.second >= 1);
    QCOMPARE(r.uploadProgress.first, r.uploadProgress.second);

    const QByteArray sql = arrived(site, PartName);
    QVERIFY2(!sql.isEmpty(), qPrintable(site.remotePath(PartName + u".sql.gz"_s)));
    const QStringList all = statements(sql);
    // One statement per staging table, in the order company, cash counts, invoices; the data is
    // small enough for each table to fit in one.
    QCOMPARE(all.size(), 3);
    QVERIFY(all[0].startsWith(u"INSERT INTO `REX_CMP` (`COD_SCS`, `NOM_CMP`"_s));
    QVERIFY(all[1].startsWith(u"INSERT INTO `REX_CDE` ("_s));
    QVERIFY(all[2].startsWith(u"INSERT INTO `REX_FAC` ("_s));

    const QList<QJsonObject> calls = site.servers().importCalls(site.remoteFolder());
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].value(u"path"_s).toString(), site.remoteFolder() + u"/importador.php"_s);
    const QJsonObject fields = calls[0].value(u"fields"_s).toObject();
    QCOMPARE(fields.value(u"abackup"_s).toString(), PartName);
    QCOMPARE(fields.value(u"nsucursal"_s).toString(), u"3"_s);
    // Dates are posted as year-month-day without padding.
    QCOMPARE(fields.value(u"fdesde"_s).toString(), u"2024-5-1"_s);
    QCOMPARE(fields.value(u"fhasta"_s).toString(), u"2024-5-7"_s);

    // After a success the staging tables are empty, no files are left locally and the lock is
    // free.
    QCOMPARE(site.stagedRows(), QList<int>({0, 0, 0}));
    QCOMPARE(site.leftFiles(), QStringList());
    QVERIFY(lockFree(site.db()));

    // Reloading needs the separate MariaDB test server, so it runs last, after the checks that
    // need only the export.
    if (!LoadedDump::unavailable().isEmpty())
        QSKIP(qPrintable(LoadedDump::unavailable()));
    const LoadedDump loaded(sql);
    QVERIFY2(loaded.error().isEmpty(), qPrintable(loaded.error()));
    // The quotes, backslash and CRLF in the company's address must survive the dump and reload
    // through the server's own client.
    QCOMPARE(loaded.rows(u"SELECT COD_SCS, NOM_CMP, RNC_CMP, SCR_CMP, DIR_CMP, TEL1_CMP, "
                         "EMAIL_CMP FROM REX_CMP"_s),
             QStringList({u"3|Café \"El Rincón\" d'Ana|101-23456-7|Sucursal Piantini|"
                          "C/ José Martí #5\\B, 2do piso\r\nSanto Domingo|(809)555-0101|"
                          "caja@ejemplo.do"_s}));
    // Money as the server's exact decimal text.
    QCOMPARE(loaded.rows(u"SELECT COD_SCS, FCH_CDE, TRN_CDE, CAST(MTE_CDE AS CHAR), "
                         "CAST(MTT_CDE AS CHAR), NPE_FAC, CAST(VDC_FAC AS CHAR), NOM1_USR, "
                         "NOM2_USR, EST_CDE FROM REX_CDE ORDER BY FCH_CDE"_s),
             QStringList({u"3|2024-05-01|MAÑANA|1500.2500|250.5000|2|35.7500|María O'Brien||1"_s,
                          u"3|2024-05-07|NOCHE|10.0000|0.0000|0|0.0000|María O'Brien|"
                          "SUPER NOMBRE|0"_s}));
    // Ordered by receipt number; the party is the customer for type 1, else the company.
    QCOMPARE(loaded.rows(u"SELECT IDN_FAC, COD_SCS, COD_TFC, MSS_FAC, DVY_FAC, FCH_FAC, TDE_FAC, "
                         "NOM_FAC, DCL_FAC, DIR_FAC, NCF_FAC, CAST(TOT_FAC AS CHAR), DES_FAC, "
                         "EST_FAC, TRN_FAC, NOM1_USR, NOM2_USR, CAST(VDF_FAC AS CHAR) "
                         "FROM REX_FAC"_s),
             QStringList({u"20240507-1|3|1|TERRAZA \"VIP\"||2024-05-07|45|||Calle 1ra \\ esq. "
                          "'B'||0.0001|0|AN|NOCHE|María O'Brien|SUPER NOMBRE|25.0000"_s,
                          u"20240502-1|3|2||Ramón \\ Peña|2024-05-02|45|José \"Pepe\" D'Óleo \\ "
                          "Jr.|00112345678|Calle 1ra \\ esq. 'B'|B0100000001|1234.5600|10.5|FC|"
                          "MAÑANA|María O'Brien||25.0000"_s,
                          u"20240503-1|3|1|TERRAZA \"VIP\"||2024-05-03|45|Distribuidora Ñandú "
                          "\\\\ S.R.L.|101234567|Calle 1ra \\ esq. 'B'|B0200000001|99.9900|0|FC|"
                          "NOCHE|María O'Brien|SUPER NOMBRE|25.0000"_s}));
}

// A range with no sales still sends the company row: one REX_CMP statement, and the importer is
// still called once.
void TestWebExport::rangeWithoutInvoicesSendsTheCompany()
{
    ExportSite site;
    if (!site.unavailable().isEmpty())
        QSKIP(qPrintable(site.unavailable()));
    const Run r = exportRange(site, QDate(2030, 1, 1), QDate(2030, 1, 31));
    QCOMPARE(r.message, Sent);
    const QStringList all = statements(arrived(site, u"exp_3_1_1_2030_a_31_1_2030"_s));
    QCOMPARE(all.size(), 1);
    QVERIFY(all[0].startsWith(u"INSERT INTO `REX_CMP`"_s));
    QCOMPARE(site.servers().importCalls(site.remoteFolder()).size(), 1);
}

// Each fault breaks a different step: the FTP login, the FTP connection, or the importer answering
// HTTP 500. Only the HTTP fault happens after the upload, so only that row expects the file on the
// server.
void TestWebExport::failedStepNamesItselfAndNextExportSucceeds_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("expected"); // a part of the message
    QTest::addColumn<bool>("uploaded");
    QTest::newRow("ftp wrong password") << u"password"_s << u"530"_s << false;
    QTest::newRow("ftp unreachable")
        << u"port"_s << u"No se ha podido conectar con el servidor 127.0.0.1"_s << false;
    QTest::newRow("http 500") << u"http"_s << u"HTTP 500: Error interno del importador"_s << true;
}

void TestWebExport::failedStepNamesItselfAndNextExportSucceeds()
{
    QFETCH(QString, fault);
    QFETCH(QString, expected);
    QFETCH(bool, uploaded);
    ExportSite site;
    if (!site.unavailable().isEmpty())
        QSKIP(qPrintable(site.unavailable()));
    // Kept so the working settings can be restored for the follow-up export.
    const InstallSettings good = site.settings();
    const QString wrongPassword = u"no-es-la-clave"_s;
    if (fault == u"password"_s)
        site.setFtp(site.servers().ftpPort, wrongPassword);
    else if (fault == u"port"_s)
        site.setFtp(WebServers::closedPort(), site.servers().ftpPassword);
    else
        site.settings().exportWebAddress += u"/status500"_s;

    const Run failed = exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7));
    QCOMPARE(failed.outcome, WebExport::Outcome::Failed);
    QVERIFY2(failed.message.contains(expected), qPrintable(failed.message));
    QVERIFY(!failed.message.contains(wrongPassword));
    QVERIFY(!failed.message.contains(site.servers().ftpPassword));
    // An unreachable server's message is exactly the connection text. The other messages start
    // with the name of the step that failed.
    if (fault == u"port"_s)
        QCOMPARE(failed.message, expected);
    else if (fault == u"password"_s)
        QVERIFY(failed.message.startsWith(u"Envio por FTP"_s));
    else
        QVERIFY(failed.message.startsWith(u"Ejecucion del importador"_s));
    QCOMPARE(failed.statuses.last(), u"En Espera"_s);
    QCOMPARE(QFile::exists(site.remotePath(PartName + u".sql.gz"_s)), uploaded);
    // What was staged waits for the next export, which starts by emptying it.
    QCOMPARE(site.stagedRows(), QList<int>({1, 2, 3}));
    QVERIFY(lockFree(site.db()));

    // Both the settings and the FTP parameters go back to working values before the retry.
    site.settings() = good;
    site.setFtp(site.servers().ftpPort, site.servers().ftpPassword);
    const Run next = exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7));
    QCOMPARE(next.message, Sent);
    QCOMPARE(statements(arrived(site, PartName)).size(), 3);
    QCOMPARE(site.stagedRows(), QList<int>({0, 0, 0}));
    QCOMPARE(site.leftFiles(), QStringList());
}

// Each row changes the DAT_SPMT parameters with bound values so that checking them fails. The
// cases are: no parameter row, a negative branch, a server name with a path or a user part, and an
// FTP password sealed under another key.
void TestWebExport::badParametersStopBeforeStaging_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no parameters")
        << u"DELETE FROM DAT_SPMT"_s << QVariantList() << u"No hay parametros de Reportes WEB"_s;
    QTest::newRow("negative branch")
        << u"UPDATE DAT_SPMT SET COD_SCS = ?"_s << QVariantList({-3}) << u"solo digitos"_s;
    QTest::newRow("server with a path")
        << u"UPDATE DAT_SPMT SET DSRV_PMT = ?"_s << QVariantList({u"evil.example/x?"_s})
        << u"no es un nombre de servidor valido"_s;
    QTest::newRow("server with a user")
        << u"UPDATE DAT_SPMT SET DSRV_PMT = ?"_s << QVariantList({u"u@evil.example"_s})
        << u"no es un nombre de servidor valido"_s;
    QTest::newRow("password sealed elsewhere")
        << u"UPDATE DAT_SPMT SET PFTP_PMT = ?"_s
        << QVariantList({Secrets::seal(QByteArray(32, 'k'), u"clave"_s)})
        << u"llave de otra instalacion"_s;
}

// A refusal must come before anything is staged, written or posted, and must still release the
// lock.
void TestWebExport::badParametersStopBeforeStaging()
{
    QFETCH(QString, change);
    QFETCH(QVariantList, binds);
    QFETCH(QString, expected);
    ExportSite site;
    if (!site.unavailable().isEmpty())
        QSKIP(qPrintable(site.unavailable()));
    run(site.db(), change, binds);
    const Run r = exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7));
    QCOMPARE(r.outcome, WebExport::Outcome::Failed);
    QVERIFY2(r.message.contains(expected), qPrintable(r.message));
    QCOMPARE(site.stagedRows(), QList<int>({0, 0, 0}));
    QCOMPARE(site.leftFiles(), QStringList());
    QVERIFY(site.servers().importCalls(site.remoteFolder()).isEmpty());
    QVERIFY(lockFree(site.db()));
}

// A second holder keeps the lock, so the export is refused before staging. Setting EXP_LCK to 0
// lets that lease expire, and the next export takes over. The first holder's renew then fails, and
// the new export frees the lock when it ends.
void TestWebExport::oneExportAtATimePerSite()
{
    ExportSite site;
    if (!site.unavailable().isEmpty())
        QSKIP(qPrintable(site.unavailable()));
    QString holder;
    // holder would receive who holds the lock if taking it failed; here taking it must succeed.
    std::optional<ExportLock> other = ExportLock::take(site.db(), &holder);
    QVERIFY(other);

    const Run refused = exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7));
    QCOMPARE(refused.outcome, WebExport::Outcome::Failed);
    QVERIFY2(refused.message.contains(u"esta enviando los Reportes WEB"_s),
             qPrintable(refused.message));
    QCOMPARE(site.stagedRows(), QList<int>({0, 0, 0}));
    QVERIFY(site.servers().importCalls(site.remoteFolder()).isEmpty());

    // The holder died: its lease runs out and the next export goes ahead.
    run(site.db(), u"UPDATE REX_LCK SET EXP_LCK = 0"_s);
    QCOMPARE(exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7)).message, Sent);
    QVERIFY(!other->renew());
    QVERIFY(lockFree(site.db()));
}

// The stop comes from inside run(), at the moment compression starts. The outcome is Stopped with
// no message. Staging is emptied, no local file stays, nothing is uploaded and the lock is freed,
// so the next export succeeds.
void TestWebExport::stopLeavesNothingBehind()
{
    ExportSite site;
    if (!site.unavailable().isEmpty())
        QSKIP(qPrintable(site.unavailable()));
    const Run stopped = exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7),
                                    [](WebExport &job, const QString &status) {
                                        if (status.startsWith(u"Comprimiendo"_s))
                                            job.stop();
                                    });
    QCOMPARE(stopped.outcome, WebExport::Outcome::Stopped);
    QCOMPARE(stopped.message, QString());
    QCOMPARE(stopped.statuses.last(), u"En Espera"_s);
    QCOMPARE(site.stagedRows(), QList<int>({0, 0, 0}));
    QCOMPARE(site.leftFiles(), QStringList());
    QVERIFY(!QFile::exists(site.remotePath(PartName + u".sql.gz"_s)));
    QVERIFY(lockFree(site.db()));
    QCOMPARE(exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7)).message, Sent);
}

// The dump account's password is read from an option file, which the export accepts only when it
// is owner-only. A file others can read is refused with its path and a chmod 600 hint. A wrong
// password brings the tool's "Access denied" but must not show the password itself.
void TestWebExport::dumpAccountComesFromAnOwnerOnlyFile()
{
    ExportSite site;
    if (!site.unavailable().isEmpty())
        QSKIP(qPrintable(site.unavailable()));
    if (!site.folder().isMariaDb())
        QSKIP("the dump tool serves the MariaDB engine only");
    const QString path = site.folder().wdir() + u"/Datos/BD/dump.cnf"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A [client] section with a quoted password line, in the option-file format the database's
    // client tools read.
    file.write("[client]\npassword=\"" + site.settings().password.toUtf8() + "\"\n");
    file.close();
    site.settings().dumpOptionFile = path;
    site.settings().dumpUser = site.settings().user;

    // ReadOther makes the file readable by others, which must make the export refuse it.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const Run refused = exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7));
    QCOMPARE(refused.outcome, WebExport::Outcome::Failed);
    QVERIFY2(refused.message.contains(path) && refused.message.contains(u"chmod 600"_s),
             qPrintable(refused.message));

    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7)).message, Sent);
    QCOMPARE(statements(arrived(site, PartName)).size(), 3);

    // A wrong password: the tool's own complaint, without the password.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[client]\npassword=\"no-es-esta\"\n");
    file.close();
    const Run denied = exportRange(site, QDate(2024, 5, 1), QDate(2024, 5, 7));
    QCOMPARE(denied.outcome, WebExport::Outcome::Failed);
    QVERIFY2(denied.message.startsWith(u"No se pudo crear el archivo de envio de datos"_s) &&
                 denied.message.contains(u"Access denied"_s),
             qPrintable(denied.message));
    QVERIFY(!denied.message.contains(u"no-es-esta"_s));
}

// The clock is fixed to 7 May 2024 so the workstation's shift date is known. A supervisor logs in
// and opens the export window from the menu entry, which stays disabled while the window is open.
// The click returns while the job is still running, with the menu bar locked. The test then waits
// up to a minute for exportEnded and checks the message, the idle state and the uploaded file.
void TestWebExport::windowSendsOffItsThread()
{
    ExportSite site;
    if (!site.unavailable().isEmpty())
        QSKIP(qPrintable(site.unavailable()));
    Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(22, 0)));
    RecordingResponder messages;
    const int supervisor = site.folder().addUser(u"SUPERV"_s, u"Clave.Superv1"_s, 3);
    run(site.folder().db(), u"UPDATE DAT_USR SET NMR_USR = 'S' WHERE ID_USR = ?"_s, {supervisor});
    auto main = std::make_unique<SalesMainWindow>();
    main->setTerminateHandler([] {});
    SalesWindowOpeners openers;
    addExportWindows(openers);
    main->setWindowOpeners(openers);
    QVERIFY(main->startUp(site.folder().wdir(), {}));
    main->logIn(*UserAccounts::byId(site.db(), supervisor));
    // Clears earlier messages so only the export's own message is counted at the end.
    messages.clear();
    main->entry(u"ReportesWEB1"_s)->trigger();
    auto *window = main->findChild<ExportWindow *>();
    QVERIFY(window);
    QCOMPARE(window->objectName(), u"TfrmGen_REXP"_s);
    QCOMPARE(window->windowTitle(), u"Reportes WEB - Envio"_s);
    QCOMPARE(window->lblEstado->text(), u"En Espera"_s);
    QCOMPARE(window->cmdGenerar->text(), u"&Generar y Enviar Reporte"_s);
    QCOMPARE(window->cmdCancelar->text(), u"&Cancelar"_s);
    QCOMPARE(window->dtpDesde->date(), main->workstationShift().date);
    QCOMPARE(window->dtpHasta->date(), main->workstationShift().date);
    QVERIFY(!main->entry(u"ReportesWEB1"_s)->isEnabled());

    // The dates are picked in reverse, as in the first test, and still give PartName.
    window->dtpDesde->setDate(QDate(2024, 5, 7));
    window->dtpHasta->setDate(QDate(2024, 5, 1));
    QSignalSpy ended(window, &ExportWindow::exportEnded);
    window->cmdGenerar->click();
    QVERIFY(window->running());
    QVERIFY(!main->menuBar()->isEnabled());
    QVERIFY(!window->cmdGenerar->isEnabled());
    QVERIFY(window->cmdCancelar->isEnabled());
    QVERIFY(ended.wait(60000));
    QCOMPARE(messages.texts(), QStringList({Sent}));
    QCOMPARE(window->lblEstado->text(), u"En Espera"_s);
    QCOMPARE(window->pgbProgreso->value(), 0);
    QVERIFY(main->menuBar()->isEnabled());
    QVERIFY(QFile::exists(site.remotePath(PartName + u".sql.gz"_s)));

    // Idle, "&Cancelar" closes the window and gives the menu entry back.
    QPointer<ExportWindow> guard(window);
    window->cmdCancelar->click();
    // QPointer turns null once the window is deleted, which QTRY_VERIFY waits for.
    QTRY_VERIFY(!guard);
    QVERIFY(main->entry(u"ReportesWEB1"_s)->isEnabled());
    main.reset();
    // Gives the real clock back so later tests do not see the fixed time.
    Clock::reset();
}

QTEST_MAIN(TestWebExport)
#include "tst_web_export.moc"
