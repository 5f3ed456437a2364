/*
 * Reads a table's zone-to-printer routing and marks working lines as sent.
 */
#include "KitchenStore.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::printing {

KitchenPlan::Routes KitchenStore::routesFor(const QSqlDatabase &db, int table)
{
    QSqlQuery q = run(db,
                      u"SELECT DISTINCT DAT_RIO.COD_ZDC, DAT_PRT.NOM_PRT FROM DAT_RIO "
                      "INNER JOIN DAT_ZDC ON DAT_RIO.COD_ZDC = DAT_ZDC.ID_ZDC "
                      "INNER JOIN DAT_PRT ON DAT_RIO.COD_PRT = DAT_PRT.ID_PRT "
                      "WHERE DAT_RIO.COD_MSS = ? ORDER BY DAT_RIO.COD_ZDC, DAT_PRT.NOM_PRT"_s,
                      {table});
    KitchenPlan::Routes routes;
    while (q.next())
        routes[q.value(0).toInt()] << q.value(1).toString();
    return routes;
}

void KitchenStore::markSent(const QSqlDatabase &db, const QList<qint64> &lineIds)
{
    // An empty list opens no transaction.
    if (lineIds.isEmpty())
        return;
    Transaction tx(db);
    for (const qint64 id : lineIds)
        run(db, u"UPDATE FAC_DTA12 SET EDI_FAC = 1 WHERE ID_DTA = ? AND EDI_FAC = 0"_s, {id});
    tx.commit();
}

} // namespace quendra::printing
