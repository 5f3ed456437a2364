/*
 * Unit tests for the export's building blocks, each checked on its own: the export file name and
 * branch code, SQL literal escaping, splitting long inserts into size-bounded statements, gzip
 * compression with its stop and failure paths, FTP URL building, the FTP upload and the import
 * form post. Each data-driven test pairs a _data slot that fills named columns with a slot that
 * fetches one row at a time. The FTP and HTTP tests need the test servers from WebServers and skip
 * when its `unavailable` text is not empty. They work under a randomly named remote folder, so
 * runs do not see each other's files.
 */
#include "ExportSite.h"

#include "export/ExportName.h"
#include "export/FormPost.h"
#include "export/FtpUpload.h"
#include "export/GzipFile.h"
#include "export/SqlInsertWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Registers the enums with the meta-type system so QTest can carry them in data columns through
// addColumn and QFETCH.
Q_DECLARE_METATYPE(quendra::SqlInsertWriter::Kind)
Q_DECLARE_METATYPE(quendra::TransferOutcome::Status)
Q_DECLARE_METATYPE(quendra::TransferOptions::Tls)

class TestExportParts : public QObject
{
    Q_OBJECT
private slots:
    void exportName_data();
    void exportName();
    void branchCode_data();
    void branchCode();
    void literal_data();
    void literal();
    void longTablesSplitIntoStatements();
    void gzipIsRealGzip();
    void gzipStopsWithoutLeavingAFile();
    void ftpUrl_data();
    void ftpUrl();
    void ftpUpload_data();
    void ftpUpload();
    void formPost();
};

// Names follow exp_<branch>_<d>_<m>_<yyyy>_a_<d>_<m>_<yyyy> with unpadded day and month, so branch
// 3 from 1 to 7 May 2024 gives exp_3_1_5_2024_a_7_5_2024. The reversed row shows that
// ExportRange::ordered puts the earlier date first, which yields the same name.
void TestExportParts::exportName_data()
{
    QTest::addColumn<QDate>("a");
    QTest::addColumn<QDate>("b");
    QTest::addColumn<QString>("name");
    QTest::newRow("1 to 7 May 2024, branch 3")
        << QDate(2024, 5, 1) << QDate(2024, 5, 7) << u"exp_3_1_5_2024_a_7_5_2024"_s;
    QTest::newRow("picked in reverse order")
        << QDate(2024, 5, 7) << QDate(2024, 5, 1) << u"exp_3_1_5_2024_a_7_5_2024"_s;
    QTest::newRow("one day, two-digit day and month")
        << QDate(2025, 12, 31) << QDate(2025, 12, 31) << u"exp_3_31_12_2025_a_31_12_2025"_s;
}

void TestExportParts::exportName()
{
    QFETCH(QDate, a);
    QFETCH(QDate, b);
    QFETCH(QString, name);
    QCOMPARE(ExportName::of(u"3"_s, ExportRange::ordered(a, b)), name);
}

// A number or a string of digits is accepted, and leading zeros are dropped, so "007" gives "7". A
// negative value, path or shell characters, an empty value and a seven-digit value are all
// refused.
void TestExportParts::branchCode_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("code"); // empty: refused
    QTest::newRow("number") << QVariant(3) << u"3"_s;
    QTest::newRow("text of digits") << QVariant(u"12"_s) << u"12"_s;
    QTest::newRow("leading zeros") << QVariant(u"007"_s) << u"7"_s;
    QTest::newRow("negative") << QVariant(-3) << QString();
    QTest::newRow("path") << QVariant(u"../3"_s) << QString();
    QTest::newRow("shell") << QVariant(u"3;rm"_s) << QString();
    QTest::newRow("empty") << QVariant(QString()) << QString();
    QTest::newRow("too long") << QVariant(u"1234567"_s) << QString();
}

void TestExportParts::branchCode()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, code);
    // branchCode returns an optional; value_or turns a refusal into the empty string the data rows
    // use to mean "refused".
    QCOMPARE(ExportName::branchCode(stored).value_or(QString()), code);
}

// A null QVariant gives NULL whatever the kind. Float drops the fraction of a whole number, so
// 18.0 gives 18. Money is written with four decimals: 1234.56 gives 1234.5600 and qint64 12 gives
// 12.0000, while text that is already exact, such as "0.0001", is kept. Dates become quoted ISO
// text, and accented letters pass through as UTF-8 bytes.
void TestExportParts::literal_data()
{
    using Kind = SqlInsertWriter::Kind;
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("sql");
    QTest::newRow("null text") << QVariant() << Kind::Text << QByteArray("NULL");
    QTest::newRow("null number") << QVariant() << Kind::Money << QByteArray("NULL");
    QTest::newRow("integer") << QVariant(-42) << Kind::Integer << QByteArray("-42");
    QTest::newRow("whole float") << QVariant(18.0) << Kind::Float << QByteArray("18");
    QTest::newRow("float") << QVariant(0.1) << Kind::Float << QByteArray("0.1");
    QTest::newRow("money from a double")
        << QVariant(1234.56) << Kind::Money << QByteArray("1234.5600");
    QTest::newRow("money stored whole")
        << QVariant(qint64(12)) << Kind::Money << QByteArray("12.0000");
    QTest::newRow("money as text") << QVariant(u"0.0001"_s) << Kind::Money << QByteArray("0.0001");
    QTest::newRow("date") << QVariant(QDate(2024, 5, 1)) << Kind::Text
                          << QByteArray("'2024-05-01'");
    // After C++ unescaping, the expected SQL is 'D\'Óleo \"Pepe\"': each single or double quote in
    // the value gets one backslash in front.
    QTest::newRow("quotes") << QVariant(u"D'Óleo \"Pepe\""_s) << Kind::Text
                            << QByteArray("'D\\'\xc3\x93leo \\\"Pepe\\\"'");
    // Each backslash in the value is doubled inside the quotes, so the expected SQL is
    // 'C:\\caja\\'.
    QTest::newRow("backslashes") << QVariant(u"C:\\caja\\"_s) << Kind::Text
                                 << QByteArray("'C:\\\\caja\\\\'");
    // CR and LF become the two-character escapes \r and \n. No raw line break stays inside a
    // literal, so a dump can be split into statements on ";\n".
    QTest::newRow("line breaks") << QVariant(u"a\r\nb"_s) << Kind::Text << QByteArray("'a\\r\\nb'");
    // NUL is written as \0 and ctrl-Z as \Z.
    QTest::newRow("nul and ctrl-z") << QVariant(QString(u"a"_s + QChar(0) + u"b\x1a"_s))
                                    << Kind::Text << QByteArray("'a\\0b\\Z'");
}

void TestExportParts::literal()
{
    QFETCH(QVariant, value);
    QFETCH(SqlInsertWriter::Kind, kind);
    QFETCH(QByteArray, sql);
    QCOMPARE(SqlInsertWriter::literal(value, kind), sql);
}

// A writer that gets no rows must write nothing, not even an empty INSERT. Then 10000 rows must be
// spread over several statements, each within StatementBytes. Each row sits on its own line. A
// statement's first line holds the INSERT header followed by its first row, a middle row ends in
// "),", and the last row of a statement ends in ");".
void TestExportParts::longTablesSplitIntoStatements()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        // The braces destroy the empty writer before the check at the next step, so anything
        // written by finish or by the destructor would show in the buffer.
        SqlInsertWriter empty(out, u"REX_CDE"_s, {{u"A"_s, SqlInsertWriter::Kind::Integer}});
        QVERIFY(empty.finish());
    }
    QCOMPARE(out.data(), QByteArray());

    SqlInsertWriter writer(
        out, u"REX_FAC"_s,
        {{u"ID"_s, SqlInsertWriter::Kind::Integer}, {u"NOM"_s, SqlInsertWriter::Kind::Text}});
    const QString filler(200, u'x');
    // Each row takes about 210 bytes (200 filler characters plus the id and punctuation), so 10000
    // rows make roughly 2 MB. This forces the writer to open more than one statement.
    const int rows = 10000; // about two megabytes
    for (int i = 0; i < rows; ++i)
        QVERIFY(writer.add({i, filler}));
    QVERIFY(writer.finish());
    const QList<QByteArray> parts = out.data().split('\n');
    int statementsSeen = 0;
    int rowsSeen = 0;
    qsizetype statementBytes = 0;
    for (const QByteArray &line : parts) {
        if (line.isEmpty())
            continue;
        // The newline is counted too, so the sum equals the bytes the statement takes in the
        // output.
        statementBytes += line.size() + 1;
        if (line.startsWith("INSERT INTO `REX_FAC` (`ID`, `NOM`) VALUES (")) {
            ++statementsSeen;
            // Row ids are checked against a running counter, so rows must come out in order 0 to
            // 9999 with none lost or repeated at a statement boundary.
            const QByteArray head = "INSERT INTO `REX_FAC` (`ID`, `NOM`) VALUES (" +
                                    QByteArray::number(rowsSeen) + ",'";
            QVERIFY(line.startsWith(head));
        } else {
            // Continuation rows start directly with the tuple, so row 5 must start with "(5,'".
            const QByteArray head = '(' + QByteArray::number(rowsSeen) + ",'";
            QVERIFY(line.startsWith(head));
        }
        ++rowsSeen;
        // ");" closes a statement: its byte total must be within the limit, and counting starts
        // again for the next one.
        if (line.endsWith(");")) {
            QVERIFY(statementBytes <= SqlInsertWriter::StatementBytes);
            statementBytes = 0;
        } else {
            QVERIFY(line.endsWith("),"));
        }
    }
    QCOMPARE(rowsSeen, rows);
    QVERIFY(statementsSeen >= 2);
    // The last statement is closed and newline-terminated as well.
    QVERIFY(out.data().endsWith(");\n"));
}

// The random ids come from a fixed seed (7), so every run compresses the same roughly 4 MB of
// text. The callback returns true only when it is given the source's real size as total. A wrong
// total would therefore stop the compression, and the result would not be Done.
void TestExportParts::gzipIsRealGzip()
{
    QTemporaryDir dir;
    QByteArray text;
    QRandomGenerator random(7);
    for (int i = 0; i < 60000; ++i)
        text += "INSERT INTO `REX_FAC` VALUES (" + QByteArray::number(random.bounded(1000000)) +
                ",'Ñandú \\'x\\'');\n";
    QFile source(dir.filePath(u"a.sql"_s));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(text);
    source.close();
    QString error;
    qint64 lastDone = 0;
    QCOMPARE(GzipFile::compress(source.fileName(), source.fileName() + u".gz"_s, &error,
                                [&](qint64 done, qint64 total) {
                                    lastDone = done;
                                    return total == text.size();
                                }),
             GzipFile::Result::Done);
    // The last progress report must cover every byte of the source.
    QCOMPARE(lastDone, text.size());
    QFile gz(source.fileName() + u".gz"_s);
    QVERIFY(gz.open(QIODevice::ReadOnly));
    const QByteArray compressed = gz.readAll();
    // Bytes 1f 8b are gzip's identification bytes, and 08 marks the deflate method.
    QVERIFY(compressed.startsWith("\x1f\x8b\x08"));
    // Repetitive text must shrink below a third, which shows the data was compressed and not just
    // wrapped.
    QVERIFY(compressed.size() < text.size() / 3);
    bool ok = false;
    QCOMPARE(GzipFile::decompress(gz.fileName(), &ok), text);
    QVERIFY(ok);
    // The in-process round trip is already checked at this point. Only the cross-check with an
    // external gzip depends on that program being on PATH.
    if (QStandardPaths::findExecutable(u"gzip"_s).isEmpty())
        QSKIP("no gzip program to read the file back with");
    QProcess gzip;
    gzip.start(u"gzip"_s, {u"-dc"_s, gz.fileName()});
    QVERIFY(gzip.waitForFinished());
    QCOMPARE(gzip.exitCode(), 0);
    QCOMPARE(gzip.readAllStandardOutput(), text);
}

// A callback that refuses at once gives Stopped. A missing source gives Failed, with an error that
// names the file. Neither case leaves a .gz behind: only a.sql stays in the folder.
void TestExportParts::gzipStopsWithoutLeavingAFile()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"a.sql"_s);
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2 * 1024 * 1024, 'a'));
    file.close();
    QString error;
    QCOMPARE(
        GzipFile::compress(source, source + u".gz"_s, &error, [](qint64, qint64) { return false; }),
        GzipFile::Result::Stopped);
    QCOMPARE(GzipFile::compress(dir.filePath(u"missing.sql"_s), source + u".gz"_s, &error),
             GzipFile::Result::Failed);
    QVERIFY2(error.contains(u"missing.sql"_s), qPrintable(error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({u"a.sql"_s}));
}

// A folder starting with "/" counts from the server root, so its first slash is encoded as %2F. A
// folder without it stays relative to the login's home, and a trailing slash is not doubled.
// Spaces become %20 and ñ becomes its UTF-8 escape %C3%B1. With no folder, the file name follows
// the host directly.
void TestExportParts::ftpUrl_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("url");
    QTest::newRow("from the root") << u"/reportes"_s << u"ftp://h:21/%2Freportes/x.sql.gz"_s;
    QTest::newRow("from the home") << u"reportes/web/"_s << u"ftp://h:21/reportes/web/x.sql.gz"_s;
    QTest::newRow("spaces and accents")
        << u"/mis reportes/año"_s << u"ftp://h:21/%2Fmis%20reportes/a%C3%B1o/x.sql.gz"_s;
    QTest::newRow("none") << QString() << u"ftp://h:21/x.sql.gz"_s;
}

void TestExportParts::ftpUrl()
{
    QFETCH(QString, folder);
    QFETCH(QString, url);
    // Target fields are host, port, user, password, folder and file name, in that order; user and
    // password do not appear in the URL.
    QCOMPARE(FtpUpload::url({u"h"_s, 21, u"u"_s, u"p"_s, folder, u"x.sql.gz"_s}), url);
}

// Each row picks a server (plain FTP, FTPS or a closed port), the TLS policy, whether the test CA
// is supplied, the password and whether the remote folder exists. An untrusted certificate under
// Tls::Try must fail, not fall back to plain FTP. A wrong password is Refused with reply 530, a
// missing folder Failed with 550, and a closed port Unreachable. An empty detail matches any text.
void TestExportParts::ftpUpload_data()
{
    using Status = TransferOutcome::Status;
    using Tls = TransferOptions::Tls;
    QTest::addColumn<QString>("server"); // plain, tls or closed
    QTest::addColumn<Tls>("tls");
    QTest::addColumn<bool>("trustServer");
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("detail"); // a part of it
    QTest::newRow("plain server, TLS tried: plain")
        << u"plain"_s << Tls::Try << false << true << true << Status::Done << QString();
    // The TLS test server's login works; its data channel only takes a
    // client that sends STOR before connecting, which this library does not.
    QTest::newRow("TLS server, trusted: TLS login")
        << u"tls"_s << Tls::Required << true << true << false << Status::Failed << u"550"_s;
    QTest::newRow("TLS tried, certificate not trusted: no silent fallback")
        << u"tls"_s << Tls::Try << false << true << true << Status::Failed << QString();
    QTest::newRow("TLS required, server without it")
        << u"plain"_s << Tls::Required << false << true << true << Status::Failed << QString();
    QTest::newRow("wrong password")
        << u"plain"_s << Tls::Try << false << false << true << Status::Refused << u"530"_s;
    QTest::newRow("missing folder")
        << u"plain"_s << Tls::Try << false << true << false << Status::Failed << u"550"_s;
    QTest::newRow("nobody listening")
        << u"closed"_s << Tls::Try << false << true << true << Status::Unreachable << QString();
}

void TestExportParts::ftpUpload()
{
    QFETCH(QString, server);
    QFETCH(TransferOptions::Tls, tls);
    QFETCH(bool, trustServer);
    QFETCH(bool, rightPassword);
    QFETCH(bool, folderExists);
    QFETCH(TransferOutcome::Status, status);
    QFETCH(QString, detail);
    const WebServers servers;
    if (!servers.unavailable.isEmpty())
        QSKIP(qPrintable(servers.unavailable));
    // The random 64-bit number is written in base 36 to keep the folder name short; the folder is
    // made on disk under the server root only for rows that want it.
    const QString folder = u"/parts_%1"_s.arg(QRandomGenerator::global()->generate64(), 0, 36);
    if (folderExists)
        QVERIFY(QDir().mkpath(servers.ftpRoot + folder));
    QTemporaryDir dir;
    QByteArray content;
    for (int i = 0; i < 256 * 1024; ++i)
        content += char(i * 7 % 256); // binary: a text-mode transfer would change it
    QFile file(dir.filePath(u"exp.sql.gz"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    // The plain FTP port is the default; wrong-password rows send "mala" instead of the real
    // password.
    FtpUpload::Target target{u"127.0.0.1"_s,  servers.ftpPort,
                             servers.ftpUser, rightPassword ? servers.ftpPassword : u"mala"_s,
                             folder,          u"exp.sql.gz"_s};
    if (server == u"tls"_s)
        target.port = servers.ftpsPort;
    else if (server == u"closed"_s)
        target.port = WebServers::closedPort();
    TransferOptions options;
    options.tls = tls;
    // The CA file is given only to trusted rows; without it the TLS server's certificate cannot be
    // verified.
    if (trustServer)
        options.caFile = servers.ftpsCa;
    qint64 lastSent = 0;
    const TransferOutcome out =
        FtpUpload::send(target, file.fileName(), options, [&](qint64 sent, qint64) {
            lastSent = sent;
            return true;
        });
    QVERIFY2(out.status == status, qPrintable(out.detail));
    QVERIFY2(out.detail.contains(detail), qPrintable(out.detail));
    // The real password must never reach the outcome's detail, whether the row succeeds or fails.
    QVERIFY(!out.detail.contains(servers.ftpPassword));
    QFile arrived(servers.ftpRoot + folder + u"/exp.sql.gz"_s);
    // On success, progress must reach the full size and the bytes must arrive unchanged. On
    // failure, either no file or an empty one is accepted.
    if (status == TransferOutcome::Status::Done) {
        QCOMPARE(lastSent, content.size());
        QVERIFY(arrived.open(QIODevice::ReadOnly));
        QCOMPARE(arrived.readAll(), content);
    } else {
        QVERIFY(!arrived.exists() || arrived.size() == 0);
    }
}

// One post goes to importador.php under a random folder. The test server must record exactly one
// call with exactly the four fields and their values. A "/status500" prefix on the path makes the
// server answer 500, which gives Failed, with code 500 and the server's message in the detail. A
// closed port gives Unreachable.
void TestExportParts::formPost()
{
    const WebServers servers;
    if (!servers.unavailable.isEmpty())
        QSKIP(qPrintable(servers.unavailable));
    const QString folder = u"/post_%1"_s.arg(QRandomGenerator::global()->generate64(), 0, 36);
    const QString base = u"http://127.0.0.1:%1"_s.arg(servers.httpPort);
    const FormPost::Fields fields{{u"abackup"_s, u"exp_3_1_5_2024_a_7_5_2024"_s},
                                  {u"nsucursal"_s, u"3"_s},
                                  {u"fdesde"_s, u"2024-5-1"_s},
                                  {u"fhasta"_s, u"2024-5-7"_s}};
    const TransferOutcome ok =
        FormPost::send(base + folder + u"/importador.php"_s, fields, TransferOptions());
    QVERIFY2(ok.ok(), qPrintable(ok.detail));
    QCOMPARE(ok.serverCode, 200L);
    const QList<QJsonObject> calls = servers.importCalls(folder);
    QCOMPARE(calls.size(), 1);
    const QJsonObject got = calls[0].value(u"fields"_s).toObject();
    // Exactly four fields: nothing beyond the posted ones is sent.
    QCOMPARE(got.size(), 4);
    for (const auto &[name, value] : fields)
        QCOMPARE(got.value(name).toString(), value);

    const TransferOutcome failed = FormPost::send(
        base + u"/status500"_s + folder + u"/importador.php"_s, fields, TransferOptions());
    QCOMPARE(failed.status, TransferOutcome::Status::Failed);
    QCOMPARE(failed.serverCode, 500L);
    // The detail is built from the HTTP code and the importer's reply text.
    QCOMPARE(failed.detail, u"HTTP 500: Error interno del importador"_s);

    const TransferOutcome nobody =
        FormPost::send(u"http://127.0.0.1:%1/importador.php"_s.arg(WebServers::closedPort()),
                       fields, TransferOptions());
    QCOMPARE(nobody.status, TransferOutcome::Status::Unreachable);
}

QTEST_MAIN(TestExportParts)
#include "tst_export_parts.moc"
