/*
 * Declares the inventory program's main window, a MainWindowBase that builds its two menus once
 * and keeps each entry so its handler can refuse a press. It also tracks whether the top-level
 * entries are on. Each public slot opens one child window tied to its entry.
 */
#pragma once

#include "frame/MainWindowBase.h"

class QAction;

namespace quendra {

// INVENTARIO's main window: the catalog, units, comments and the shift counts.
class InventoryMainWindow : public MainWindowBase
{
    Q_OBJECT
public:
    explicit InventoryMainWindow(QWidget *parent = nullptr);

    // Each accessor returns the entry with the object name it bears; the constructor builds them,
    // so none is null afterwards.
    QAction *CuadredeTurno1() const { return m_newCount; }
    QAction *CatalogodeProductos1() const { return m_catalog; }
    QAction *Comentarios1() const { return m_comments; }
    QAction *UnidadesdeMedida1() const { return m_units; }
    QAction *CuadredeTurno2() const { return m_countList; }

    void estmenu(bool value, int count) override;
    using MainWindowBase::estmenu;

public slots:
    void startCount();
    void openCatalog();
    void openCommentList();
    void openUnits();
    void openCountList();

protected:
    void buildProgramMenus() override;
    void onClosing() override;

private:
    QAction *addEntry(class QMenu *menu, const QString &name, const QString &text,
                      void (InventoryMainWindow::*handler)());
    bool reachable(QAction *entry) const;

    bool m_menusBuilt = false;
    // Starts true, so keys reach enabled entries before any estmenu call.
    bool m_menusOn = true;
    QAction *m_newCount = nullptr;
    QAction *m_catalog = nullptr;
    QAction *m_comments = nullptr;
    QAction *m_units = nullptr;
    QAction *m_countList = nullptr;
};

} // namespace quendra
