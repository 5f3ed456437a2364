/*
 * Builds the two queries of the delivery-time classification. Both join DAT_MDA to DAT_FAC with
 * the same InClass condition. summary runs a grouped outer join and returns one normalized row per
 * class. orders returns a statement that a paging grid or a report runs itself.
 */
#include "DeliveryClasses.h"

#include "frame/Money.h"
#include "invoicing/LocalSums.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// A delivery order of the period whose time falls in the class of DAT_MDA.
const QString InClass = u"DAT_FAC.COD_TFC = 2 AND DAT_FAC.EST_FAC = 'FC' AND DAT_FAC.FCH_FAC >= ?"
                        " AND DAT_FAC.FCH_FAC <= ? AND DAT_FAC.TDE_FAC >= DAT_MDA.INI_MDA"
                        " AND (DAT_MDA.FNL_MDA <> 0 OR DAT_FAC.TDE_FAC <= DAT_MDA.FIN_MDA)"_s;

} // namespace

QList<QVariantMap> DeliveryClasses::summary(const QSqlDatabase &db, const Period &period)
{
    // The two ? of InClass take period.first and period.last. Because of the LEFT JOIN, a class
    // with no order still appears, with COUNT(ID_FAC) 0. InClass tests the upper bound FIN_MDA
    // only when FNL_MDA is 0: a class from 30 to 45 with FNL_MDA 0 leaves out an order of 50
    // minutes, and with FNL_MDA 1 it includes it.
    const QList<QVariantMap> sums = invoicing::LocalSums::read(
        db,
        u"SELECT DAT_MDA.ID_MDA, DAT_MDA.DSC_MDA, COUNT(DAT_FAC.ID_FAC) AS CNT_FAC, "_s +
            invoicing::LocalSums(u"DAT_FAC"_s).sum(u"DAT_FAC.TOT_FAC"_s, u"TTOT_FAC"_s) +
            u" FROM DAT_MDA LEFT JOIN DAT_FAC ON "_s + InClass +
            u" GROUP BY DAT_MDA.ID_MDA, DAT_MDA.DSC_MDA ORDER BY DAT_MDA.ID_MDA"_s,
        {period.first, period.last}, {u"TTOT_FAC"_s});
    QList<QVariantMap> rows;
    for (const QVariantMap &q : sums) {
        // A total at or below zero, such as the sum of a class with no orders, is stored as
        // Money().
        const Money total = Money::fromVariant(q.value(u"TTOT_FAC"_s));
        rows << QVariantMap{
            {u"COD_MDA"_s, q.value(u"ID_MDA"_s).toInt()},
            {u"DSC_MDA"_s, q.value(u"DSC_MDA"_s).toString()},
            {u"CNT_FAC"_s, q.value(u"CNT_FAC"_s).toLongLong()},
            {u"TTOT_FAC"_s, QVariant::fromValue(total > Money() ? total : Money())}};
    }
    return rows;
}

auditsql::Statement DeliveryClasses::orders(int classId, const Period &period)
{
    // The binds follow the placeholders in order: the two period dates inside the joined InClass,
    // then classId for the WHERE. The INNER JOIN drops classes without orders. ID_FAC comes last
    // in the order list as the unique key for paging.
    return {u"SELECT DAT_MDA.ID_MDA AS COD_MDA, DAT_MDA.DSC_MDA, DAT_FAC.ID_FAC,"
            " DAT_FAC.FCH_FAC, COALESCE(DAT_FAC.NOM_CLT, '') AS NOM_CLT,"
            " DAT_CLT.TL1_CLT AS TEL_CLT, CLT_DTA.EXT_CLT AS EXT_SCLT, DAT_FAC.DIR_FAC,"
            " DAT_FAC.TDE_FAC, DAT_FAC.TOT_FAC, DAT_MND.SBL_MND FROM DAT_MDA"
            " INNER JOIN DAT_FAC ON "_s +
                InClass +
                u" LEFT JOIN DAT_CLT ON DAT_CLT.ID_CLT = DAT_FAC.COD_CLT"
                " LEFT JOIN CLT_DTA ON CLT_DTA.ID_SCLT = DAT_FAC.COD_SCLT"
                " LEFT JOIN DAT_MND ON DAT_MND.ID_MND = DAT_FAC.COD_MND"
                " WHERE DAT_MDA.ID_MDA >= ?"_s,
            {period.first, period.last, classId},
            {u"COD_MDA"_s, u"FCH_FAC"_s, u"NOM_CLT"_s, u"ID_FAC"_s}};
}

} // namespace quendra
