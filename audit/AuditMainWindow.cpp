/*
 * Builds the audit program's menu bar and opens its report and adjustment windows from it. Each
 * entry comes from addEntry, which names the action and routes its triggered signal to openEntry.
 * openEntry checks the menus, the action and the user's group or session, runs the entry's opener,
 * ties the new window to the action and refreshes the surcharge captions. A one-minute timer calls
 * refreshParameters, which reads the two parameter names from DAT_PMT and passes them to every
 * open FilterQueryWindow and PeriodStatementWindow. The "&Generar" and "&Mantenimiento" menus stay
 * hidden, and their actions are added again under "&Consultas" > "&Ajustes".
 */
#include "AuditMainWindow.h"

#include "AuditProgram.h"
#include "adjustments/CashAdjustmentEditor.h"
#include "adjustments/CashAdjustmentList.h"
#include "adjustments/ShiftAdjustmentEditor.h"
#include "adjustments/ShiftAdjustmentList.h"
#include "analysis/DeliveryClassWindow.h"
#include "analysis/SalesAnalysisWindow.h"
#include "dgii/TaxReportWindow.h"
#include "frame/Db.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "periodreports/PeriodStatementWindow.h"
#include "periodreports/ReceiptStockQuery.h"
#include "periodreports/StockOnDateWindow.h"
#include "queries/FilterQueryWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quendra {

// The menus are built before the timer starts. The timer is parented to the window, so it is
// deleted with it. The first timed refresh comes one minute after construction; windows opened
// before then refresh on opening.
AuditMainWindow::AuditMainWindow(QWidget *parent) : MainWindowBase(auditProgram(), parent)
{
    buildProgramMenus();
    m_parameterTimer = new QTimer(this);
    m_parameterTimer->setObjectName(u"tmrAuditoria2"_s);
    m_parameterTimer->setInterval(60 * 1000);
    connect(m_parameterTimer, &QTimer::timeout, this, &AuditMainWindow::refreshParameters);
    m_parameterTimer->start();
}

// findChild searches this window's children recursively by objectName and returns nullptr when
// none matches. Every entry and submenu name set in this file is distinct.
QAction *AuditMainWindow::entry(const QString &name) const
{
    return findChild<QAction *>(name);
}

// The lambda captures the action and takes the opener by move, so each entry keeps its own opener.
// The same action can be added to a second menu later and still runs one openEntry per trigger.
QAction *AuditMainWindow::addEntry(QMenu *menu, const QString &name, const QString &text,
                                   int maxGroup, Opener open)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, action, maxGroup, open = std::move(open)] {
        openEntry(action, maxGroup, open);
    });
    return action;
}

// Refusals return silently. With maxGroup above zero the group limit decides: ReportGroup 2 calls
// allowGroup(2). With 0, as for "&Moda", any active session is enough.
void AuditMainWindow::openEntry(QAction *action, int maxGroup, const Opener &open)
{
    if (!menusEnabled() || !action->isEnabled())
        return;
    if (maxGroup > 0 ? !allowGroup(maxGroup) : !sessionActive())
        return;
    try {
        // An opener may return nullptr, and then nothing is tied or refreshed. A DbError thrown by
        // the opener is shown to the user, and openTied is never reached.
        if (QWidget *window = open()) {
            openTied(action, window);
            // Its surcharge columns carry the parameters' names from the start.
            refreshParameters();
        }
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
}

// m_built makes any later call a no-op, so entries are never added twice. The hidden menus are
// created before "&Consultas" because buildAdjustmentMenus fills them.
void AuditMainWindow::buildProgramMenus()
{
    if (m_built)
        return;
    m_built = true;
    QMenu *generate = menuBar()->addMenu(u"&Generar"_s);
    generate->menuAction()->setObjectName(u"Generar1"_s);
    generate->menuAction()->setVisible(false);
    QMenu *maintenance = menuBar()->addMenu(u"&Mantenimiento"_s);
    maintenance->menuAction()->setObjectName(u"Mantenimiento1"_s);
    maintenance->menuAction()->setVisible(false);
    QMenu *queries = menuBar()->addMenu(u"&Consultas"_s);
    queries->menuAction()->setObjectName(u"Consultas1"_s);
    buildQueryMenus(queries);
    buildAdjustmentMenus(queries, generate, maintenance);
}

void AuditMainWindow::buildQueryMenus(QMenu *queries)
{
    // Each opener calls its definition function every time it runs, so each window gets a fresh
    // definition.
    const auto filterWindow = [this](FilterWindowDef (*define)()) {
        return [this, define]() -> QWidget * { return new FilterQueryWindow(*this, define()); };
    };
    const auto periodWindow = [this](PeriodStatementDef (*define)()) {
        return [this, define]() -> QWidget * { return new PeriodStatementWindow(*this, define()); };
    };
    using namespace filterwindows;
    using namespace periodwindows;

    QMenu *invoices = queries->addMenu(u"&Facturas"_s);
    invoices->menuAction()->setObjectName(u"Facturas1"_s);
    addEntry(invoices, u"HistoricodeFacturas1"_s, u"&Historico de Facturas"_s, ReportGroup,
             filterWindow(invoiceHistory));
    addEntry(invoices, u"Resumen1"_s, u"&Resumen"_s, ReportGroup, filterWindow(invoiceSummary));
    addEntry(invoices, u"Anuladas1"_s, u"&Anuladas"_s, ReportGroup, filterWindow(voidedInvoices));
    addEntry(invoices, u"Canceladas1"_s, u"&Canceladas"_s, ReportGroup,
             filterWindow(cancelledAccounts));
    addEntry(invoices, u"ProductosEliminados1"_s, u"&Productos Eliminados"_s, ReportGroup,
             filterWindow(removedProducts));
    addEntry(invoices, u"Parametros1"_s, u"Para&metros"_s, ReportGroup,
             periodWindow(invoiceSurcharges));
    addEntry(invoices, u"Delivery1"_s, u"&Delivery"_s, ReportGroup, filterWindow(deliveryOrders));
    addEntry(invoices, u"FacturasconNCF1"_s, u"Facturas con &NCF"_s, ReportGroup,
             filterWindow(receiptInvoices));

    QMenu *sales = queries->addMenu(u"&Ventas"_s);
    sales->menuAction()->setObjectName(u"Ventas1"_s);
    addEntry(sales, u"Generales1"_s, u"&Generales"_s, ReportGroup, periodWindow(salesPerTable));
    addEntry(sales, u"Analisis1"_s, u"&Analisis"_s, ReportGroup,
             [this]() -> QWidget * { return new SalesAnalysisWindow(*this); });

    addEntry(queries, u"VentasDiarias1"_s, u"V&entas Diarias"_s, ReportGroup,
             periodWindow(dailySales));
    // maxGroup 0: any logged-in user may open it.
    addEntry(queries, u"Moda1"_s, u"&Moda"_s, 0,
             [this]() -> QWidget * { return new DeliveryClassWindow(*this); });
    addEntry(queries, u"CuadredeEfectivo1"_s, u"&Cuadre de Efectivo"_s, ReportGroup,
             filterWindow(cashCounts));
    addEntry(queries, u"RegistrodeQuejas1"_s, u"&Registro de Quejas"_s, ReportGroup,
             filterWindow(complaints));

    QMenu *inventory = queries->addMenu(u"&Inventario"_s);
    inventory->menuAction()->setObjectName(u"Inventario1"_s);
    addEntry(inventory, u"Existencia1"_s, u"&Existencia"_s, ReportGroup,
             [this]() -> QWidget * { return new StockOnDateWindow(*this); });
    addEntry(inventory, u"SalidadeInventario1"_s, u"&Salida de Inventario"_s, ReportGroup,
             periodWindow(inventoryOutput));
}

// Each of the four adjustment actions is a single QAction that appears in two menus. Enabling,
// disabling or triggering it has the same effect from either menu.
void AuditMainWindow::buildAdjustmentMenus(QMenu *queries, QMenu *generate, QMenu *maintenance)
{
    using namespace periodwindows;
    // "&Ajustes" is offered to the supervisors, with the adjustment windows
    // themselves: the menus that first held them stay hidden.
    QMenu *adjustments = queries->addMenu(u"&Ajustes"_s);
    adjustments->menuAction()->setObjectName(u"Ajustes1"_s);
    addEntry(adjustments, u"CuadredeEfectivo2"_s, u"Cuadre de &Efectivo"_s, AdjustmentGroup,
             [this]() -> QWidget * { return new PeriodStatementWindow(*this, cashAdjustments()); });
    addEntry(
        adjustments, u"CuadredeTurno1"_s, u"Cuadre de &Turno"_s, AdjustmentGroup,
        [this]() -> QWidget * { return new PeriodStatementWindow(*this, shiftAdjustments()); });

    QAction *newCash = addEntry(
        generate, u"AjustedeCuadredeEfectivo1"_s, u"Ajuste de Cuadre de &Efectivo"_s,
        AdjustmentGroup, [this]() -> QWidget * { return CashAdjustmentEditor::startNew(*this); });
    QAction *newShift = addEntry(
        generate, u"AjustedeCuadredeTurno1"_s, u"Ajuste de Cuadre de &Turno"_s, AdjustmentGroup,
        [this]() -> QWidget * { return ShiftAdjustmentEditor::startNew(*this); });
    QAction *cashList =
        addEntry(maintenance, u"AjustedeCuadredeEfectivo2"_s, u"Ajuste de Cuadre de &Efectivo"_s,
                 AdjustmentGroup, [this]() -> QWidget * { return new CashAdjustmentList(*this); });
    QAction *shiftList =
        addEntry(maintenance, u"AjustedeCuadredeTurno2"_s, u"Ajuste de Cuadre de &Turno"_s,
                 AdjustmentGroup, [this]() -> QWidget * { return new ShiftAdjustmentList(*this); });

    QMenu *reachableGenerate = adjustments->addMenu(u"&Generar"_s);
    reachableGenerate->menuAction()->setObjectName(u"Generar2"_s);
    // addActions reuses the actions from the hidden "&Generar" menu rather than creating new ones.
    reachableGenerate->addActions({newCash, newShift});
    QMenu *reachableMaintenance = adjustments->addMenu(u"&Mantenimiento"_s);
    reachableMaintenance->menuAction()->setObjectName(u"Mantenimiento2"_s);
    reachableMaintenance->addActions({cashList, shiftList});

    // maxGroup 0 here too: any logged-in user may open it.
    addEntry(queries, u"ComprobantesFiscalesExistencia1"_s,
             u"C&omprobantes Fiscales (Existencia)"_s, 0,
             [this]() -> QWidget * { return new ReceiptStockQuery(*this); });
    // The monthly files for the tax authority, with the supervisors' entries.
    addEntry(queries, u"ReportesDGII1"_s, u"Reportes &DGII"_s, TaxReportGroup,
             [this]() -> QWidget * { return new TaxReportWindow(*this); });
}

// Without an MDI area there are no child windows to close.
void AuditMainWindow::onClosing()
{
    // Child windows close first, so an adjustment being prepared drops its working lines.
    if (mdiArea())
        mdiArea()->closeAllSubWindows();
}

// The fallback captions "Parametro1" and "Parametro2" are used when DAT_PMT has no rows. Otherwise
// the row with the lowest ID_PMT supplies both names.
void AuditMainWindow::refreshParameters()
{
    if (!sessionActive())
        return;
    QString first = u"Parametro1"_s;
    QString second = u"Parametro2"_s;
    try {
        if (const auto row =
                firstRow(database(), u"SELECT NOM1_PMT, NOM2_PMT FROM DAT_PMT ORDER BY ID_PMT"_s)) {
            first = row->value(0).toString();
            second = row->value(1).toString();
        }
    } catch (const DbError &) {
        // The captions stay as they are until the next minute.
        return;
    }
    // findChildren is recursive, so it reaches every open window of each type, wherever it sits
    // under this window.
    for (FilterQueryWindow *w : findChildren<FilterQueryWindow *>())
        w->applySurchargeNames(first, second);
    for (PeriodStatementWindow *w : findChildren<PeriodStatementWindow *>())
        w->applySurchargeNames(first, second);
}

} // namespace quendra
