/*
 * Checks the main window's menu entries against user groups and menu state. groupLimits triggers
 * every entry in Entries for each of four groups. For each one it expects either the child window,
 * found in the MDI area by object name, checked by caption and then closed, or exactly one refusal
 * warning and no window. The other tests check that hidden top-level menus stay hidden while the
 * adjustment windows remain under Ajustes, that an entry is disabled while its window is open, and
 * that surcharge column captions come from DAT_PMT and follow refreshParameters.
 */
#include "AuditFixture.h"

#include "frame/Db.h"
#include "queries/FilterQueryWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

// Compared verbatim with the warning a refused entry shows.
const QString Refusal = u"Usted no tiene los privilegios suficientes para relizar esta accion"_s;

// One menu entry: the action's object name, the object name and caption of the window it opens,
// and the highest group number it admits.
struct EntryCase
{
    const char *entry;
    const char *objectName;
    const char *caption;
    int maxGroup; // 0: any user
};

// Every entry of the menu, the window it opens and the groups it admits.
const QList<EntryCase> Entries = {
    {"HistoricodeFacturas1", "TfrmCon_FAC", "Consulta - Facturas - Historico de Facturas", 2},
    {"Resumen1", "TfrmCon_FAC2", "Consulta - Resumen", 2},
    {"Anuladas1", "TfrmCon_FAC3", "Consulta - Facturas - Anuladas", 2},
    {"Canceladas1", "TfrmCon_CLD", "Consulta - Facturas - Canceladas", 2},
    {"ProductosEliminados1", "TfrmCon_PDTE", "Consulta - Productos Eliminados", 2},
    {"Parametros1", "TfrmCon_PFAC", "Consulta - Facturas - Parametros", 2},
    {"Delivery1", "TfrmCon_FAC4", "Consulta - Facturas - Delivery", 2},
    {"FacturasconNCF1", "TfrmCon_FAC7", "Consulta - Facturas con NCF", 2},
    {"Generales1", "TfrmCon_FAC5", "Consulta - Ventas - Generales", 2},
    {"Analisis1", "TfrmCon_FAC6", "Consulta - Ventas - Analisis", 2},
    {"VentasDiarias1", "TfrmCon_VTD", "Consulta - Ventas Diarias", 2},
    {"Moda1", "TfrmCon_MDA", "Consulta - Moda", 0},
    {"CuadredeEfectivo1", "TfrmCon_CDE", "Consulta - Cuadre de Efectivo", 2},
    {"RegistrodeQuejas1", "TfrmCon_RDQ", "Consulta - Registro de Quejas", 2},
    {"Existencia1", "TfrmCon_EPDT", "Consulta - Inventario - Existencia", 2},
    {"SalidadeInventario1", "TfrmCon_SPDT", "Consulta - Inventario - Salida de Inventario", 2},
    {"CuadredeEfectivo2", "TfrmCon_ACE", "Consulta - Ajustes - Cuadre de Efectivo", 3},
    {"CuadredeTurno1", "TfrmCon_ACT", "Consulta - Ajustes - Cuadre de Turno", 3},
    {"AjustedeCuadredeEfectivo1", "TfrmMan_ACE2", "Generar - Ajuste de Cuadre de Efectivo", 3},
    {"AjustedeCuadredeTurno1", "TfrmMan_ACT2", "Generar - Ajuste de Cuadre de Turno", 3},
    {"AjustedeCuadredeEfectivo2", "TfrmMan_ACE", "Mantenimiento - Ajuste de Cuadre de Efectivo", 3},
    {"AjustedeCuadredeTurno2", "TfrmMan_ACT", "Mantenimiento - Ajuste de Cuadre de Turno", 3},
    {"ComprobantesFiscalesExistencia1", "TfrmCon_NCF",
     "Consulta - Comprobantes Fiscales (Existencia)", 0},
    {"ReportesDGII1", "TfrmCon_DGII", "Reportes DGII", 3},
};

// Returns the widget of the first MDI subwindow with that object name, or null; a null result also
// shows that a window has closed.
QWidget *childWindow(AuditMainWindow &main, const QString &objectName)
{
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == objectName)
            return sub->widget();
    }
    return nullptr;
}

} // namespace

class AuditMenusTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { f = std::make_unique<AuditFixture>(); }
    void cleanup() { f.reset(); }
    void groupLimits_data();
    void groupLimits();
    void hiddenMenusStayHiddenAndAdjustmentsAreReachable();
    void entryDisabledWhileItsWindowLives();
    void surchargeNamesFollowTheParameters();

private:
    std::unique_ptr<AuditFixture> f;
};

void AuditMenusTest::groupLimits_data()
{
    QTest::addColumn<int>("group");
    // Groups 2 and 3 sit on both sides of the limits 2 and 3. Group 5 is past every limit, so it
    // opens only the entries with maxGroup 0.
    for (int group : {1, 2, 3, 5})
        QTest::addRow("group %d", group) << group;
}

// Each entry opens its window for the groups it admits and refuses the others.
void AuditMenusTest::groupLimits()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, group);
    AuditMainWindow &main = f->startAs(group);
    const QString shots = qEnvironmentVariable("QUENDRA_AUDIT_SHOTS");
    for (const EntryCase &c : Entries) {
        const QString name = QString::fromLatin1(c.objectName);
        const bool admitted = c.maxGroup == 0 || group <= c.maxGroup;
        // Messages are cleared per entry, so each check sees only the warnings its own trigger
        // shows.
        f->messages().clear();
        QAction *entry = main.entry(QString::fromLatin1(c.entry));
        QVERIFY2(entry, c.entry);
        entry->trigger();
        AuditFixture::settle();
        QWidget *window = childWindow(main, name);
        QCOMPARE(window != nullptr, admitted);
        if (!admitted) {
            // A refused entry shows exactly one warning, the refusal, and opens no window.
            QCOMPARE(f->messages().shown, (QList<QPair<Kind, QString>>{{Kind::Warning, Refusal}}));
            continue;
        }
        QVERIFY2(f->messages().shown.isEmpty(), qPrintable(f->messages().texts().join(u'|')));
        QCOMPARE(window->windowTitle(), QString::fromUtf8(c.caption));
        // Screenshots are taken only when QUENDRA_AUDIT_SHOTS is set, and only for group 1, which
        // every entry admits.
        if (!shots.isEmpty() && group == 1)
            window->grab().save(shots + u'/' + name + u".png"_s);
        // Each window is closed before the next entry, so the lookup by object name finds only the
        // new one.
        window->close();
        AuditFixture::settle();
        QVERIFY(!childWindow(main, name));
    }
}

void AuditMenusTest::hiddenMenusStayHiddenAndAdjustmentsAreReachable()
{
    REQUIRE_FIXTURE(*f);
    // Group 3 is the highest limit in Entries, so this user still reaches the adjustment entries.
    AuditMainWindow &main = f->startAs(3);
    QVERIFY(!main.findChild<QAction *>(u"Generar1"_s)->isVisible());
    QVERIFY(!main.findChild<QAction *>(u"Mantenimiento1"_s)->isVisible());
    QVERIFY(main.findChild<QAction *>(u"Ajustes1"_s)->isVisible());
    // The adjustment windows hang under "&Ajustes" as the same entries.
    const QMenu *generate = main.findChild<QAction *>(u"Generar2"_s)->menu();
    QVERIFY(generate->actions().contains(main.entry(u"AjustedeCuadredeEfectivo1"_s)));
    QVERIFY(generate->actions().contains(main.entry(u"AjustedeCuadredeTurno1"_s)));
    const QMenu *maintenance = main.findChild<QAction *>(u"Mantenimiento2"_s)->menu();
    QVERIFY(maintenance->actions().contains(main.entry(u"AjustedeCuadredeEfectivo2"_s)));
    QVERIFY(maintenance->actions().contains(main.entry(u"AjustedeCuadredeTurno2"_s)));
    // Top-level entries 0..4 are what estmenu switches.
    main.estmenu(false);
    QVERIFY(!main.findChild<QAction *>(u"Consultas1"_s)->isEnabled());
    main.entry(u"Moda1"_s)->trigger();
    AuditFixture::settle();
    QVERIFY(!childWindow(main, u"TfrmCon_MDA"_s));
}

void AuditMenusTest::entryDisabledWhileItsWindowLives()
{
    REQUIRE_FIXTURE(*f);
    AuditMainWindow &main = f->startAs(2);
    QAction *entry = main.entry(u"Anuladas1"_s);
    entry->trigger();
    AuditFixture::settle();
    QWidget *window = childWindow(main, u"TfrmCon_FAC3"_s);
    QVERIFY(window);
    QVERIFY(!entry->isEnabled());
    // Triggering again while the window lives opens no second window.
    entry->trigger();
    AuditFixture::settle();
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    window->close();
    AuditFixture::settle();
    // Closing the window enables the entry again.
    QVERIFY(entry->isEnabled());
}

void AuditMenusTest::surchargeNamesFollowTheParameters()
{
    REQUIRE_FIXTURE(*f);
    AuditMainWindow &main = f->startAs(1);
    main.entry(u"HistoricodeFacturas1"_s)->trigger();
    AuditFixture::settle();
    auto *history = qobject_cast<FilterQueryWindow *>(childWindow(main, u"TfrmCon_FAC"_s));
    QVERIFY(history);
    const auto caption = [history](const QString &column) {
        const int index = history->model()->record().indexOf(column);
        return history->model()->headerData(index, Qt::Horizontal).toString();
    };
    // Named from the start, not "Parametro1" until the first minute passes.
    QCOMPARE(caption(u"PMT1_FAC"_s), u"LEY"_s);
    QCOMPARE(caption(u"PMT2_FAC"_s), u"ENVIO"_s);
    run(f->db(), u"UPDATE DAT_PMT SET NOM1_PMT = 'SERVICIO', NOM2_PMT = 'TRANSPORTE'"_s);
    // The parameter timer fires once a minute; refreshParameters is called directly rather than
    // waiting for it.
    QCOMPARE(main.parameterTimer()->interval(), 60 * 1000);
    main.refreshParameters();
    QCOMPARE(caption(u"PMT1_FAC"_s), u"SERVICIO"_s);
    QCOMPARE(caption(u"PMT2_FAC"_s), u"TRANSPORTE"_s);
    // A new "&Filtrar" keeps them.
    history->filter();
    QCOMPARE(caption(u"PMT1_FAC"_s), u"SERVICIO"_s);
}

QTEST_MAIN(AuditMenusTest)
#include "tst_audit_menus.moc"
