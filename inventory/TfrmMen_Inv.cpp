#include "TfrmMen_Inv.h"

#include "InventoryProgram.h"
#include "TfrmMan_CMT.h"
#include "TfrmMan_ICT.h"
#include "TfrmMan_ICT2.h"
#include "TfrmMan_PDT.h"
#include "TfrmMan_UND.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
// Groups 1 to 3 (administrators, auditors, supervisors) keep the inventory.
constexpr int SupervisorGroup = 3;
} // namespace

TfrmMen_Inv::TfrmMen_Inv(QWidget *parent) : MainWindowBase(inventoryProgram(), parent)
{
    // Built at once so the window is complete before start-up runs; start-up's
    // own call then finds them in place.
    buildProgramMenus();
}

QAction *TfrmMen_Inv::addEntry(QMenu *menu, const QString &name, const QString &text,
                               void (TfrmMen_Inv::*handler)())
{
    QAction *entry = menu->addAction(text);
    entry->setObjectName(name);
    connect(entry, &QAction::triggered, this, handler);
    // Shortcuts of entries in hidden menus still work from the frame.
    addAction(entry);
    return entry;
}

void TfrmMen_Inv::buildProgramMenus()
{
    if (m_menusBuilt)
        return;
    m_menusBuilt = true;

    QMenu *generate = menuBar()->addMenu(u"&Generar"_s);
    generate->menuAction()->setObjectName(u"Generar1"_s);
    generate->menuAction()->setVisible(false);
    m_newCount = addEntry(generate, u"CuadredeTurno1"_s, u"&Cuadre de Turno"_s,
                          &TfrmMen_Inv::CuadredeTurno1Click);
    m_newCount->setShortcut(QKeySequence(Qt::Key_F11));

    QMenu *maintenance = menuBar()->addMenu(u"&Mantenimiento"_s);
    maintenance->menuAction()->setObjectName(u"Mantenimiento1"_s);
    m_catalog = addEntry(maintenance, u"CatalogodeProductos1"_s, u"Catalogo de &Productos"_s,
                         &TfrmMen_Inv::CatalogodeProductos1Click);
    m_comments = addEntry(maintenance, u"Comentarios1"_s, u"&Comentarios"_s,
                          &TfrmMen_Inv::Comentarios1Click);
    m_units = addEntry(maintenance, u"UnidadesdeMedida1"_s, u"&Unidades de Medida"_s,
                       &TfrmMen_Inv::UnidadesdeMedida1Click);
    m_countList = addEntry(maintenance, u"CuadredeTurno2"_s, u"&Cuadre de Turno"_s,
                           &TfrmMen_Inv::CuadredeTurno2Click);
    m_countList->setShortcut(QKeySequence(Qt::Key_F12));
}

void TfrmMen_Inv::estmenu(bool value, int count)
{
    MainWindowBase::estmenu(value, count);
    m_menusOn = value;
}

bool TfrmMen_Inv::reachable(QAction *entry) const
{
    // A key reaches an entry only while the top-level entries are on (after
    // login), even under the hidden "&Generar".
    return m_menusOn && entry->isEnabled();
}

void TfrmMen_Inv::onClosing()
{
    // Child windows close first, so a count being prepared drops its working lines.
    if (mdiArea())
        mdiArea()->closeAllSubWindows();
}

void TfrmMen_Inv::CuadredeTurno1Click()
{
    if (!reachable(m_newCount) || !allowGroup(SupervisorGroup))
        return;
    if (TfrmMan_ICT2 *window = TfrmMan_ICT2::startNew(this))
        openTied(m_newCount, window);
}

void TfrmMen_Inv::CatalogodeProductos1Click()
{
    if (!reachable(m_catalog) || !allowGroup(SupervisorGroup))
        return;
    openTied(m_catalog, new TfrmMan_PDT(this));
}

void TfrmMen_Inv::Comentarios1Click()
{
    if (!reachable(m_comments))
        return;
    openTied(m_comments, new TfrmMan_CMT(this));
}

void TfrmMen_Inv::UnidadesdeMedida1Click()
{
    if (!reachable(m_units) || !allowGroup(SupervisorGroup))
        return;
    openTied(m_units, new TfrmMan_UND(this));
}

void TfrmMen_Inv::CuadredeTurno2Click()
{
    if (!reachable(m_countList) || !allowGroup(SupervisorGroup))
        return;
    openTied(m_countList, new TfrmMan_ICT(this));
}

} // namespace quendra
