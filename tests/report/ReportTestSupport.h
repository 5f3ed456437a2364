#pragma once

#include <QSizeF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace quendra::test {

// A program folder with the shipped templates in Datos/Reportes.
void installReports(const QString &wdir);
void writeReport(const QString &wdir, const QString &fileName, const QString &content);

// A user log like the security program's, in memory: four entries, their
// group and user names resolved as the log query shows them.
QSqlDatabase userLogDatabase(const QString &connectionName);
QString userLogSql();

// Empty when the tool is not installed.
QString toolPath(const QString &name);
// The text of a PDF, laid out as on paper.
QString pdfText(const QString &pdfPath);
// Page count and size of the first page in points, read with pdfinfo.
struct PdfPages
{
    int count = 0;
    QSizeF size;
};
PdfPages pdfPages(const QString &pdfPath);

QStringList filesIn(const QString &folder);

} // namespace quendra::test
