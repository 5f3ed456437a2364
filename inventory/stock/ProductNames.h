#pragma once

#include <QString>

namespace quendra {

// A product's display name: its presentation's name in front when the
// presentation is flagged for it. Needs DAT_PDT and DAT_PPS (left-joinable) in scope.
inline QString productDisplayNameSql()
{
    return QStringLiteral("If(COALESCE(DAT_PPS.DDT_PPS, 0) = 0, DAT_PDT.NOM_PDT, "
                          "CONCAT(DAT_PPS.NOM_PPS, ' ', DAT_PDT.NOM_PDT))");
}

// Joins a product's presentation, matched on both columns of its key.
inline QString presentationJoinSql()
{
    return QStringLiteral(" LEFT JOIN DAT_PPS ON DAT_PPS.ID_PPS = DAT_PDT.COD_PPS"
                          " AND DAT_PPS.COD_PPP = DAT_PDT.COD_PPP");
}

} // namespace quendra
