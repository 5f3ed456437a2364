/*
 * Runs the command-line checks that the electronic-receipt tests rely on. Each program goes
 * through run(), which merges output with errors and waits at most two minutes. Every file it
 * makes (certificates, documents to check, mended schema copies) goes into one QTemporaryDir.
 * Documents get counter-numbered names, so each call writes a new file. The constructor stores a
 * reason in m_unavailable when a tool or the schema folder is missing, and the test reads it
 * before calling anything else. fields() is static and only parses the XML in memory.
 */
#include "EcfTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

QString fiscalDir()
{
    return QString::fromUtf8(QUENDRA_FISCAL_DIR);
}

} // namespace

EcfTools::EcfTools()
{
    // All three tools are checked. When several are missing, the last missing one names the
    // reason.
    for (const QString &tool : {u"openssl"_s, u"xmllint"_s, u"xmlsec1"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            m_unavailable = u"Falta el programa %1 (scripts/setup.sh lo instala)."_s.arg(tool);
    }
    // This is checked after the tools, so a missing schema folder replaces any message about a
    // missing tool.
    if (!QFileInfo::exists(fiscalDir() + u"/xsd/e-CF-32.xsd"_s))
        m_unavailable =
            u"No se encuentran los esquemas de la DGII en %1 (QUENDRA_FISCAL_DIR)."_s.arg(
                fiscalDir());
}

QString EcfTools::run(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // The wait is 120000 ms. On timeout the exit code is -1 and the text returned names the
    // program instead of giving its output.
    if (!p.waitForFinished(120000)) {
        *exitCode = -1;
        return program + u" no terminó"_s;
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

QString EcfTools::writeTemp(const QByteArray &content)
{
    // Pre-increment makes the first document doc1.xml and the next doc2.xml, so one EcfTools never
    // writes over an earlier document.
    const QString path = m_dir.filePath(u"doc%1.xml"_s.arg(++m_files));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

QString EcfTools::makeCertificate(const QString &name, int days)
{
    const QString key = m_dir.filePath(name + u".key"_s);
    const QString pem = m_dir.filePath(name + u".pem"_s);
    const QString p12 = m_dir.filePath(name + u".p12"_s);
    int rc = 0;
    const QString made = run(u"openssl"_s,
                             {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                              u"-keyout"_s, key, u"-out"_s, pem, u"-days"_s, QString::number(days),
                              u"-subj"_s, u"/CN=RESTAURANTE DE PRUEBA/serialNumber=130998870"_s},
                             &rc);
    // If the certificate and key could not be made, openssl's output is returned in place of a
    // path, and no PKCS#12 export is tried.
    if (rc != 0)
        return made;
    run(u"openssl"_s,
        {u"pkcs12"_s, u"-export"_s, u"-inkey"_s, key, u"-in"_s, pem, u"-out"_s, p12, u"-passout"_s,
         u"pass:"_s + QString::fromLatin1(kPassword)},
        &rc);
    return p12;
}

QString EcfTools::certificatePem(const QString &p12) const
{
    // Drops the last four characters and appends ".pem", giving the file that makeCertificate
    // wrote beside the bundle. For example, firma.p12 becomes firma.pem.
    return p12.left(p12.size() - 4) + u".pem"_s;
}

QString EcfTools::mendedSchema(const QString &fileName)
{
    const QString copy = m_dir.filePath(fileName);
    // The copy is made once per folder, and later calls for the same file name reuse it as it
    // stands.
    if (!QFileInfo::exists(copy)) {
        QFile in(fiscalDir() + u"/xsd/"_s + fileName);
        QFile out(copy);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll().replace("(?:", "(").replace("name=\" ", "name=\""));
    }
    return copy;
}

QString EcfTools::schemaOf(int ecfType)
{
    return mendedSchema(u"e-CF-%1.xsd"_s.arg(ecfType));
}

QString EcfTools::summarySchema()
{
    return mendedSchema(u"RFCE-32.xsd"_s);
}

QString EcfTools::schemaErrors(const QByteArray &xml, const QString &schema)
{
    int rc = 0;
    const QString out =
        run(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, schema, writeTemp(xml)}, &rc);
    // Success is judged by exit code alone, so anything printed during a passing run is discarded.
    return rc == 0 ? QString() : out;
}

QString EcfTools::signatureErrors(const QByteArray &xml, const QString &certificatePem)
{
    int rc = 0;
    const QString out =
        run(u"xmlsec1"_s, {u"--verify"_s, u"--trusted-pem"_s, certificatePem, writeTemp(xml)}, &rc);
    return rc == 0 ? QString() : out;
}

QMultiHash<QString, QString> EcfTools::fields(const QByteArray &xml)
{
    QMultiHash<QString, QString> out;
    QXmlStreamReader reader(xml);
    QStringList path;
    // path holds the names of the open elements from the root down. Text is keyed by that path
    // minus the root, so text directly under the root is skipped, whitespace-only text is ignored,
    // and repeated elements add several values under one key.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            path.append(reader.name().toString());
            break;
        case QXmlStreamReader::EndElement:
            path.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace() && path.size() > 1)
                out.insert(path.mid(1).join(u'/'), reader.text().toString());
            break;
        default:
            break;
        }
    }
    return out;
}
