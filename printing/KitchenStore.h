#pragma once

#include "KitchenPlan.h"

#include <QSqlDatabase>

namespace quendra::printing {

// The routing of kitchen tickets and the mark of sent lines, in the database.
class KitchenStore
{
public:
    // DAT_RIO for one table: the printers (DAT_PRT.NOM_PRT) of each zone of DAT_ZDC.
    static KitchenPlan::Routes routesFor(const QSqlDatabase &db, int table);
    // EDI_FAC = 1 on exactly these working lines, in one transaction. A line
    // another station removed meanwhile is simply not there any more.
    static void markSent(const QSqlDatabase &db, const QList<qint64> &lineIds);
};

} // namespace quendra::printing
