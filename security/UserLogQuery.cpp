/*
 * Query window over the user log: five filters choose WHERE clauses on USR_BTR, a report prints
 * the whole filtered log, and a purge removes entries older than a cutoff. The combo index is used
 * as the Filter enum, so the filter names in windowOptions must stay in enum order. Report
 * generation and each purge are written to the log under the acting user's IDU_Act.
 */
#include "UserLogQuery.h"

#include "UserStore.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/DbError.h"
#include "frame/Helpers.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/UserLog.h"
#include "frame/report/QueryRowSource.h"
#include "frame/report/ReportError.h"
#include "frame/report/ReportRun.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// LEFT JOINs keep entries whose user or group row no longer exists; the aliases USG_BTR and
// USN_BTR match the grid column names.
const QString LogSelect =
    u"SELECT USR_BTR.ID_BTR, USR_BTR.COD_USR, USR_BTR.ACC_BTR, USR_BTR.FCH_BTR, USR_BTR.HRA_BTR, "
    u"USR_USG.NOM_USG AS USG_BTR, DAT_USR.USN_USR AS USN_BTR "
    u"FROM USR_BTR LEFT JOIN DAT_USR ON DAT_USR.ID_USR = USR_BTR.COD_USR "
    u"LEFT JOIN USR_USG ON USR_USG.ID_USG = DAT_USR.COD_USG"_s;
// By day, then as written: every filter walks the index that leads with the
// date (FCH_BTR, or COD_USR then FCH_BTR), whose entries end in the key, so
// no filter sorts or scans the whole log.
const QStringList LogOrder = {u"FCH_BTR"_s, u"ID_BTR"_s};

QString purgeQuestion(const QDate &cutoff)
{
    return u"¿Desea eliminar las entradas de la bitacora anteriores al %1?"_s.arg(
        fecha_corta(cutoff));
}

// A purge of a long log takes a while; the cursor says so meanwhile.
class WaitCursor
{
public:
    // The destructor restores the cursor even when the purge throws; copying is deleted so that
    // one set cannot be restored twice.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Example: 120 deleted gives the text with 120 and the cutoff in fecha_corta form.
QString purgeLogText(const QDate &cutoff, int deleted)
{
    return u"Mantenimiento de la Bitacora de Usuarios: %1 entradas anteriores al %2 eliminadas"_s
        .arg(deleted)
        .arg(fecha_corta(cutoff));
}

// Filter names follow the order of the Filter enum, with Hoy at index 0.
QueryWindow::Options windowOptions()
{
    QueryWindow::Options o;
    o.objectName = u"TfrmCon_BTR"_s;
    o.caption = u"Consulta - Bitacora de Usuarios"_s;
    o.filters = {u"Hoy"_s, u"Todos"_s, u"Por Usuario"_s, u"Por Dia"_s, u"Desde - Hasta"_s};
    o.gridName = u"grdBitacora"_s;
    o.columns = {{u"USG_BTR"_s, u"Grupo"_s},
                 {u"USN_BTR"_s, u"Usuario"_s},
                 {u"ACC_BTR"_s, u"Accion"_s},
                 {u"FCH_BTR"_s, u"Fecha"_s},
                 {u"HRA_BTR"_s, u"Hora"_s}};
    o.numberName = u"speUsuario"_s;
    o.gridTopMargin = queryrows::gridTopBelow(2);
    o.reportButtonOffset = 119;
    return o;
}

} // namespace

UserLogQuery::UserLogQuery(MainWindowBase &main, QWidget *parent)
    : QueryWindow(main.database(), windowOptions(), parent), m_main(main)
{
    m_purge = addButton(u"cmdDarMantenimiento"_s, u"&Dar Mantenimiento"_s, 230);
    connect(m_purge, &QPushButton::clicked, this, &UserLogQuery::purgeOldEntries);
    // initialize() runs last, after this window's own button is added and connected.
    initialize();
}

// Only the filters that need input get controls. For PorUsuario the spin box runs from 1 to the
// user count and never below 1: with 0 users, or when the count query fails and users stays 1, the
// range is 1 to 1.
void UserLogQuery::showFilterControls(int index)
{
    const QDate today = Clock::today();
    switch (index) {
    case PorUsuario: {
        int users = 1;
        try {
            users = std::max(1, UserStore::userCount(database()));
        } catch (const DbError &e) {
            Messages::error(this, e.userText());
        }
        showNumber(u"ID# Usuario:"_s, 1, users, 1);
        break;
    }
    case PorDia:
        showDate(u"Dia:"_s, today);
        break;
    case DesdeHasta:
        showDateRange(u"Desde:"_s, u"Hasta:"_s, today, today);
        break;
    default:
        break;
    }
}

// Each filter binds its values as parameters; Hoy and any unknown index fall back to today's
// entries.
QueryWindow::FilterQuery UserLogQuery::filterQuery(int index) const
{
    switch (index) {
    case Todos:
        return {LogSelect, {}, LogOrder};
    case PorUsuario:
        return {LogSelect + u" WHERE USR_BTR.COD_USR = ?"_s, {numberField()->value()}, LogOrder};
    case PorDia:
        return {LogSelect + u" WHERE USR_BTR.FCH_BTR = ?"_s, {dtpBuscar1()->date()}, LogOrder};
    case DesdeHasta: {
        // Either field may hold the start of the period.
        const QDate first = dtpBuscar1()->date();
        const QDate second = dtpBuscar2()->date();
        // Example: if the first field holds day 10 and the second day 2 of one month, the range is
        // day 2 to day 10, so swapped fields still match.
        const QDate from = std::min(first, second);
        const QDate to = std::max(first, second);
        return {LogSelect + u" WHERE USR_BTR.FCH_BTR >= ? AND USR_BTR.FCH_BTR <= ?"_s,
                {from, to},
                LogOrder};
    }
    case Hoy:
    default:
        return {LogSelect + u" WHERE USR_BTR.FCH_BTR = ?"_s, {Clock::today()}, LogOrder};
    }
}

// m_lastPdf is cleared first, so a failed log write leaves no earlier path behind. The generation
// is logged before the report runs, and runFilter refreshes the grid. m_lastPdf is read from the
// run whether or not execute threw.
void UserLogQuery::generateReport()
{
    m_lastPdf.clear();
    try {
        registrar_bitacora(database(), m_main.IDU_Act,
                           u"Generacion, Reporte de Bitacora de Usuarios"_s);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    runFilter();
    ReportRun report(m_main.Wdir, m_main.context().settings);
    report.setParentWidget(this);
    report.setProjectFile(u"rptBTR.rav"_s);
    report.setParameter(u"filtro"_s, cbxFiltro()->currentText());
    // The report reads the whole filtered log itself, a row at a time; the
    // grid holds only what is on screen.
    const PageStatement::Statement all = filterQuery(cbxFiltro()->currentIndex()).pages().all();
    report.addView(u"SEG_BTR"_s, std::make_shared<QueryRowSource>(database(), all.sql, all.binds));
    try {
        // The business's own data heads the page.
        QSqlQuery company = quendra::run(database(), u"SELECT * FROM DAT_CMP"_s);
        report.addView(u"DAT_CMP"_s, company);
        report.execute();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    } catch (const ReportError &e) {
        Messages::error(this, e.message());
    }
    m_lastPdf = report.archivedPdf();
}

// The WaitCursor lives only inside the try, so the cursor is restored before any message appears.
// The callback keeps the last count reported, so deleted holds the progress made even when a later
// batch fails.
void UserLogQuery::purgeOldEntries()
{
    const QDate cutoff = UserStore::purgeCutoff(Clock::today());
    if (!Messages::confirm(this, purgeQuestion(cutoff)))
        return;
    int deleted = 0;
    QString failure;
    try {
        const WaitCursor waiting;
        UserStore::purgeLog(database(), Clock::today(), UserStore::PurgeBatch,
                            [&deleted](int soFar) { deleted = soFar; });
    } catch (const DbError &e) {
        failure = e.userText();
    }
    // Written after the purge, dated today, so the purge cannot take it along;
    // a purge stopped half way still leaves who removed what.
    if (failure.isEmpty() || deleted > 0) {
        // Example: a purge that fails after 500 deletions still writes the entry, while one that
        // fails with 0 writes none.
        try {
            registrar_bitacora(database(), m_main.IDU_Act, purgeLogText(cutoff, deleted));
        } catch (const DbError &e) {
            // Only the first error is shown: a failed log write is reported only when the purge
            // itself succeeded.
            if (failure.isEmpty())
                failure = e.userText();
        }
    }
    if (!failure.isEmpty())
        Messages::error(this, failure);
    // The grid is refreshed after any confirmed purge, whether it succeeded or not.
    runFilter();
}

} // namespace quendra
