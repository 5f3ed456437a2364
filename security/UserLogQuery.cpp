#include "UserLogQuery.h"

#include "UserStore.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/DbError.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/UserLog.h"
#include "frame/report/ReportError.h"
#include "frame/report/ReportRun.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QString LogSelect =
    u"SELECT USR_BTR.COD_USR, USR_BTR.ACC_BTR, USR_BTR.FCH_BTR, USR_BTR.HRA_BTR, "
    u"USR_USG.NOM_USG AS USG_BTR, DAT_USR.USN_USR AS USN_BTR "
    u"FROM USR_BTR LEFT JOIN DAT_USR ON DAT_USR.ID_USR = USR_BTR.COD_USR "
    u"LEFT JOIN USR_USG ON USR_USG.ID_USG = DAT_USR.COD_USG"_s;
const QString LogOrder = u" ORDER BY USR_BTR.ID_BTR"_s;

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
    o.gridTopMargin = 74;
    o.reportButtonOffset = 119;
    return o;
}

} // namespace

UserLogQuery::UserLogQuery(MainWindowBase &main, QWidget *parent)
    : QueryWindow(main.database(), windowOptions(), parent), m_main(main)
{
    m_purge = addButton(u"cmdDarMantenimiento"_s, u"&Dar Mantenimiento"_s, 230);
    connect(m_purge, &QPushButton::clicked, this, &UserLogQuery::purgeOldEntries);
    initialize();
}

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

QueryWindow::FilterQuery UserLogQuery::filterQuery(int index) const
{
    switch (index) {
    case Todos:
        return {LogSelect + LogOrder, {}};
    case PorUsuario:
        return {LogSelect + u" WHERE USR_BTR.COD_USR = ?"_s + LogOrder, {numberField()->value()}};
    case PorDia:
        return {LogSelect + u" WHERE USR_BTR.FCH_BTR = ?"_s + LogOrder, {dtpBuscar1()->date()}};
    case DesdeHasta: {
        // Either field may hold the start of the period.
        const QDate first = dtpBuscar1()->date();
        const QDate second = dtpBuscar2()->date();
        const QDate from = std::min(first, second);
        const QDate to = std::max(first, second);
        return {LogSelect + u" WHERE USR_BTR.FCH_BTR >= ? AND USR_BTR.FCH_BTR <= ?"_s + LogOrder,
                {from, to}};
    }
    case Hoy:
    default:
        return {LogSelect + u" WHERE USR_BTR.FCH_BTR = ?"_s + LogOrder, {Clock::today()}};
    }
}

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
    report.addView(u"SEG_BTR"_s, *model());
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

void UserLogQuery::purgeOldEntries()
{
    try {
        UserStore::purgeLog(database(), Clock::today());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    runFilter();
}

} // namespace quendra
