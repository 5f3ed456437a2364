#include "InventoryMainWindow.h"

#include "InventoryProgram.h"
#include "catalog/CatalogList.h"
#include "comments/CommentList.h"
#include "count/CountEditor.h"
#include "count/CountList.h"
#include "units/UnitList.h"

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

InventoryMainWindow::InventoryMainWindow(QWidget *parent)
    : MainWindowBase(inventoryProgram(), parent)
{
    // Built at once so the window is complete before start-up runs; start-up's
    // own call then finds them in place.
    buildProgramMenus();
}

QAction *InventoryMainWindow::addEntry(QMenu *menu, const QString &name, const QString &text,
                                       void (InventoryMainWindow::*handler)())
{
    QAction *entry = menu->addAction(text);
    entry->setObjectName(name);
    connect(entry, &QAction::triggered, this, handler);
    // Shortcuts of entries in hidden menus still work from the frame.
    addAction(entry);
    return entry;
}

void InventoryMainWindow::buildProgramMenus()
{
    if (m_menusBuilt)
        return;
    m_menusBuilt = true;

    QMenu *generate = menuBar()->addMenu(u"&Generar"_s);
    generate->menuAction()->setObjectName(u"Generar1"_s);
    generate->menuAction()->setVisible(false);
    m_newCount = addEntry(generate, u"CuadredeTurno1"_s, u"&Cuadre de Turno"_s,
                          &InventoryMainWindow::startCount);
    m_newCount->setShortcut(QKeySequence(Qt::Key_F11));

    QMenu *maintenance = menuBar()->addMenu(u"&Mantenimiento"_s);
    maintenance->menuAction()->setObjectName(u"Mantenimiento1"_s);
    m_catalog = addEntry(maintenance, u"CatalogodeProductos1"_s, u"Catalogo de &Productos"_s,
                         &InventoryMainWindow::openCatalog);
    m_comments = addEntry(maintenance, u"Comentarios1"_s, u"&Comentarios"_s,
                          &InventoryMainWindow::openCommentList);
    m_units = addEntry(maintenance, u"UnidadesdeMedida1"_s, u"&Unidades de Medida"_s,
                       &InventoryMainWindow::openUnits);
    m_countList = addEntry(maintenance, u"CuadredeTurno2"_s, u"&Cuadre de Turno"_s,
                           &InventoryMainWindow::openCountList);
    m_countList->setShortcut(QKeySequence(Qt::Key_F12));
}

void InventoryMainWindow::estmenu(bool value, int count)
{
    MainWindowBase::estmenu(value, count);
    m_menusOn = value;
}

bool InventoryMainWindow::reachable(QAction *entry) const
{
    // A key reaches an entry only while the top-level entries are on (after
    // login), even under the hidden "&Generar".
    return m_menusOn && entry->isEnabled();
}

void InventoryMainWindow::onClosing()
{
    // Child windows close first, so a count being prepared drops its working lines.
    if (mdiArea())
        mdiArea()->closeAllSubWindows();
}

void InventoryMainWindow::startCount()
{
    if (!reachable(m_newCount) || !allowGroup(SupervisorGroup))
        return;
    if (CountEditor *window = CountEditor::startNew(this))
        openTied(m_newCount, window);
}

void InventoryMainWindow::openCatalog()
{
    if (!reachable(m_catalog) || !allowGroup(SupervisorGroup))
        return;
    openTied(m_catalog, new CatalogList(this));
}

void InventoryMainWindow::openCommentList()
{
    if (!reachable(m_comments))
        return;
    openTied(m_comments, new CommentList(this));
}

void InventoryMainWindow::openUnits()
{
    if (!reachable(m_units) || !allowGroup(SupervisorGroup))
        return;
    openTied(m_units, new UnitList(this));
}

void InventoryMainWindow::openCountList()
{
    if (!reachable(m_countList) || !allowGroup(SupervisorGroup))
        return;
    openTied(m_countList, new CountList(this));
}

} // namespace quendra
