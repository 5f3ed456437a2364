#pragma once

#include "frame/widgets/MaintenanceList.h"

namespace quendra {

class SalesMainWindow;

// The grid of cash counts that the count list and the void window stand on:
// every count or only the valid ones, newest last, money as money.
class CashCountGrid : public MaintenanceList
{
    Q_OBJECT
public:
    struct Shape
    {
        QString objectName;
        QString caption;
        QString searchName; // its "Cuadres - Buscar" window
        bool validOnly = false;
        QStringList columns; // of ID_CDE, FCH_CDE, TRN_CDE, MTE_CDE, MPG_CDE, MTT_CDE
    };

    CashCountGrid(SalesMainWindow &main, const Shape &shape);

    SalesMainWindow &main() const { return m_main; }
    qint64 currentCount() const { return currentKey().toLongLong(); }

private:
    SalesMainWindow &m_main;
};

} // namespace quendra
