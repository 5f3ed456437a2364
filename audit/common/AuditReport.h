#pragma once

#include "common/AuditSql.h"
#include "common/Period.h"
#include "frame/report/ReportRun.h"

#include <QImage>
#include <QPointer>

namespace quendra {

class MainWindowBase;

// One run of an audit report: the report file of the program folder, its data
// views (statements the report reads itself, row by row, or a few held rows),
// its period row, charts as embedded pictures, and always the business's own
// data (DAT_CMP) and the surcharge names of the parameters (NOM1_PMT, NOM2_PMT).
class AuditReport
{
public:
    AuditReport(MainWindowBase &main, QWidget *parent, const QString &fileName);

    void addStatement(const QString &view, const auditsql::Statement &statement,
                      const QStringList &moneyColumns = {});
    void addRows(const QString &view, const QList<QVariantMap> &rows,
                 const QStringList &moneyColumns = {});
    // The period row under the view's name, and as the parameters FCH_INI, FCH_FIN.
    void setPeriod(const QString &view, const Period &period);
    void setParameter(const QString &name, const QString &value);
    // The picture as an embedded PNG the template places with <img src="{{name}}">.
    void addPicture(const QString &name, const QImage &image);

    // Runs the report; a failure is shown over the parent window. Returns the
    // PDF the run left in the report folder, if the settings ask for one.
    QString execute();

private:
    MainWindowBase &m_main;
    QPointer<QWidget> m_parent;
    ReportRun m_run;
};

} // namespace quendra
