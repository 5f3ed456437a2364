#pragma once

#include "common/AuditSql.h"
#include "common/Period.h"

#include <QSqlDatabase>
#include <QVariantMap>

namespace quendra {

// "Consulta - Moda": the valid delivery orders of a period by delivery-time
// class (DAT_MDA). Each run reads its own result from the orders themselves,
// so supervisors classifying at the same time never see each other's rows.
class DeliveryClasses
{
public:
    // Every class by id: COD_MDA, DSC_MDA, CNT_FAC (orders whose time lies in
    // the class, bounds included) and TTOT_FAC (their total, 0 unless above 0).
    // An order in two overlapping classes counts in both. Throws DbError.
    static QList<QVariantMap> summary(const QSqlDatabase &db, const Period &period);
    // The orders of class `classId` and of every class with a higher id, by
    // class, date and customer name.
    static auditsql::Statement orders(int classId, const Period &period);
};

} // namespace quendra
