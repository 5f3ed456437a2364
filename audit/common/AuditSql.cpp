/*
 * SQL fragments shared by audit queries. Each columns function pairs with the join function that
 * defines the aliases it reads.
 */
#include "AuditSql.h"

#include "inventory/stock/ProductNames.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quendra::auditsql {

QString userNameColumns()
{
    return u"DAT_USR.NMR_USR AS NOM1_USR, DAT_USR2.NMR_USR AS NOM2_USR"_s;
}

QString userNameJoins(const QString &table)
{
    // The second join uses the alias DAT_USR2, so DAT_USR can be joined twice, once for COD_USR1
    // and once for COD_USR2.
    return u" LEFT JOIN DAT_USR ON DAT_USR.ID_USR = "_s + table +
           u".COD_USR1 LEFT JOIN DAT_USR DAT_USR2 ON DAT_USR2.ID_USR = "_s + table + u".COD_USR2"_s;
}

QString productColumns()
{
    return u"DAT_PDT.IDN_PDT, "_s + productDisplayNameSql() +
           u" AS PDT_FAC, DAT_UND.SBL_UND AS SBL_PDT"_s;
}

QString productJoins(const QString &productColumn)
{
    return u" LEFT JOIN DAT_PDT ON DAT_PDT.ID_PDT = "_s + productColumn + presentationJoinSql() +
           u" LEFT JOIN DAT_UND ON DAT_UND.ID_UND = DAT_PDT.COD_UND"_s;
}

// Empty conditions are skipped. With none left the result is an empty string, and a single part is
// returned without any AND.
QString allOf(const QStringList &conditions)
{
    QStringList parts;
    for (const QString &c : conditions) {
        if (!c.isEmpty())
            parts << c;
    }
    return parts.join(u" AND "_s);
}

} // namespace quendra::auditsql
