/*
 * Helpers shared by the report tests. They lay out report templates in a program folder, build an
 * in-memory SQLite user log together with the query that reads it, and read generated PDFs back
 * through the pdftotext and pdfinfo tools found on the PATH. Every tool call goes through runTool,
 * which turns a missing tool, a timeout or a failed run into empty output, so callers get empty
 * text or zero pages rather than an error.
 */
#include "ReportTestSupport.h"

#include "frame/Db.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quendra::test {

namespace {

QString runTool(const QString &name, const QStringList &arguments)
{
    QProcess process;
    process.start(toolPath(name), arguments);
    // Waits at most 30 seconds; a tool that cannot start, hangs or fails gives an empty string,
    // and standard output is read as UTF-8 only on success.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

void installReports(const QString &wdir)
{
    // QUENDRA_REPORTS_SOURCE_DIR fixes the source folder at build time; only .rav files at its top
    // level are copied.
    const QDir source(QStringLiteral(QUENDRA_REPORTS_SOURCE_DIR));
    const QString target = QDir(wdir).filePath(u"Datos/Reportes"_s);
    QDir().mkpath(target);
    // QFile::copy does not overwrite, so a template already in the target keeps its contents.
    for (const QString &name : source.entryList({u"*.rav"_s}, QDir::Files))
        QFile::copy(source.filePath(name), target + u'/' + name);
}

void writeReport(const QString &wdir, const QString &fileName, const QString &content)
{
    QFile file(QDir(wdir).filePath(u"Datos/Reportes/"_s + fileName));
    // The folder is created before the open so it can succeed in a fresh program folder; Truncate
    // replaces an existing template, and a failed open writes nothing without reporting it.
    QDir().mkpath(QDir(wdir).filePath(u"Datos/Reportes"_s));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content.toUtf8());
}

QSqlDatabase userLogDatabase(const QString &connectionName)
{
    // ":memory:" gives a database that lives only while this connection stays open, and distinct
    // connection names give each caller its own copy.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName);
    db.setDatabaseName(u":memory:"_s);
    db.open();
    run(db, u"CREATE TABLE USR_USG (ID_USG INTEGER PRIMARY KEY, NOM_USG TEXT)"_s);
    run(db, u"CREATE TABLE DAT_USR (ID_USR INTEGER PRIMARY KEY, USN_USR TEXT, USG_USR INTEGER)"_s);
    run(db, u"CREATE TABLE USR_BTR (COD_USR INTEGER, ACC_BTR TEXT, FCH_BTR DATE, HRA_BTR TEXT)"_s);
    // Groups 1 and 2 match users 1 and 2, so every log entry resolves to a user name and a group
    // name.
    run(db, u"INSERT INTO USR_USG VALUES (1, ?), (2, ?)"_s, {u"Administrador"_s, u"Auditor"_s});
    run(db, u"INSERT INTO DAT_USR VALUES (1, ?, 1), (2, ?, 2)"_s, {u"admin"_s, u"José Peña"_s});
    const QString insert = u"INSERT INTO USR_BTR VALUES (?, ?, ?, ?)"_s;
    run(db, insert, {1, u"Cambio de Contraseña"_s, u"2015-03-15"_s, u"09:15:02 AM"_s});
    run(db, insert, {2, u"Sesion Terminada en, Seguriad"_s, u"2015-03-16"_s, u"06:40:10 PM"_s});
    run(db, insert, {2, u"<b>Inicio</b> & fin"_s, u"2015-03-17"_s, u"07:00:00 AM"_s});
    run(db, insert,
        {1, u"Generacion, Reporte de Bitacora de Usuarios"_s, u"2015-03-20"_s, u"10:15:00 AM"_s});
    return db;
}

QString userLogSql()
{
    // The LEFT JOINs keep a log entry even when its user or group row is missing; group and user
    // names come back as USG_BTR and USN_BTR, sorted by FCH_BTR.
    return u"SELECT USR_BTR.*, USR_USG.NOM_USG AS USG_BTR, DAT_USR.USN_USR AS USN_BTR "
           u"FROM (USR_BTR LEFT JOIN DAT_USR ON USR_BTR.COD_USR = DAT_USR.ID_USR) "
           u"LEFT JOIN USR_USG ON DAT_USR.USG_USR = USR_USG.ID_USG ORDER BY FCH_BTR"_s;
}

QString toolPath(const QString &name)
{
    // Searches the PATH and returns an empty string when the tool is not found.
    return QStandardPaths::findExecutable(name);
}

QString pdfText(const QString &pdfPath)
{
    // -layout keeps columns where they stand on the page, and "-" sends the text to standard
    // output, which runTool returns.
    return runTool(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdfPath, u"-"_s});
}

PdfPages pdfPages(const QString &pdfPath)
{
    const QString info = runTool(u"pdfinfo"_s, {pdfPath});
    PdfPages pages;
    // If pdfinfo gave nothing or a line is missing, the captures are empty and both count and size
    // come out as 0.
    pages.count = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info).captured(1).toInt();
    const auto size = QRegularExpression(u"Page size:\\s+([\\d.]+) x ([\\d.]+) pts"_s).match(info);
    pages.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return pages;
}

QStringList filesIn(const QString &folder)
{
    // Returns file names only, not paths, sorted by name, with directories left out.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace quendra::test
