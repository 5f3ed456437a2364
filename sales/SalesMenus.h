#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace quendra {

// One entry of the sales menus: where it sits, its name and caption, its
// shortcut and the highest user group admitted (0: every group).
struct SalesMenuEntry
{
    QString menuPath; // "&Generar/&Facturas"
    QString name;     // "Local1"
    QString text;     // "&Local"
    QKeySequence shortcut;
    int groupLimit = 0;
    bool hidden = false;
};

// The program's own menus, in order, before "&Usuarios" and "&Salir".
const QList<SalesMenuEntry> &salesMenuEntries();

} // namespace quendra
