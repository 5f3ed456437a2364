/*
 * Builds one run of an audit report on top of ReportRun. The constructor sets the parent widget
 * and the report file. The add and set methods register data views and parameters. execute then
 * adds the business's own data and the parameter names, runs the report, and turns database or
 * report errors into a message and an empty result.
 */
#include "AuditReport.h"

#include "frame/Db.h"
#include "frame/DbError.h"
#include "frame/Helpers.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/report/QueryRowSource.h"
#include "frame/report/ReportError.h"

#include <QBuffer>

using namespace Qt::StringLiterals;

namespace quendra {

AuditReport::AuditReport(MainWindowBase &main, QWidget *parent, const QString &fileName)
    : m_main(main), m_parent(parent), m_run(main.Wdir, main.context().settings)
{
    m_run.setParentWidget(parent);
    m_run.setProjectFile(fileName);
}

void AuditReport::addStatement(const QString &view, const auditsql::Statement &statement,
                               const QStringList &moneyColumns)
{
    // The statement and its binds go into a QueryRowSource, so the report reads the rows itself.
    m_run.addView(
        view, std::make_shared<QueryRowSource>(m_main.database(), statement.sql, statement.binds),
        moneyColumns);
}

void AuditReport::addRows(const QString &view, const QList<QVariantMap> &rows,
                          const QStringList &moneyColumns)
{
    m_run.addView(view, rows, moneyColumns);
}

void AuditReport::setPeriod(const QString &view, const Period &period)
{
    // The period becomes a one-row view and two short-date parameters.
    m_run.addView(view, QList<QVariantMap>{period.row()});
    m_run.setParameter(u"FCH_INI"_s, fecha_corta(period.first));
    m_run.setParameter(u"FCH_FIN"_s, fecha_corta(period.last));
}

void AuditReport::setParameter(const QString &name, const QString &value)
{
    m_run.setParameter(name, value);
}

void AuditReport::addPicture(const QString &name, const QImage &image)
{
    // The image is saved as PNG into an in-memory buffer and passed as a base64 data URI.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    m_run.setParameter(name, u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64()));
}

QString AuditReport::execute()
{
    try {
        // Read only when the report runs, after every caller view has been added. The view gets
        // every DAT_CMP row, ordered by ID_CMP.
        QSqlQuery company = run(m_main.database(), u"SELECT * FROM DAT_CMP ORDER BY ID_CMP"_s);
        m_run.addView(u"DAT_CMP"_s, company);
        const auto parameters = firstRow(
            m_main.database(), u"SELECT NOM1_PMT, NOM2_PMT FROM DAT_PMT ORDER BY ID_PMT"_s);
        // The first DAT_PMT row by ID_PMT is used. With no row, the names fall back to
        // "Parametro1" and "Parametro2".
        m_run.setParameter(u"NOM1_PMT"_s,
                           parameters ? parameters->value(0).toString() : u"Parametro1"_s);
        m_run.setParameter(u"NOM2_PMT"_s,
                           parameters ? parameters->value(1).toString() : u"Parametro2"_s);
        m_run.execute();
    } catch (const DbError &e) {
        Messages::error(m_parent, e.userText());
        // On any caught failure the caller gets an empty string, the same as a run without a PDF.
        return {};
    } catch (const ReportError &e) {
        Messages::error(m_parent, e.message());
        return {};
    }
    // Reached only when the run completes.
    return m_run.archivedPdf();
}

} // namespace quendra
