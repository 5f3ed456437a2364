#pragma once

#include <QString>

namespace quendra {

// An invoice row is covered when the register it was booked to has a cash
// count of its working date and shift, saved or being counted (its figures
// are being taken): a condition on DAT_FAC's columns.
inline QString coveredByCashCount()
{
    return QStringLiteral("EXISTS (SELECT 1 FROM DAT_CDE WHERE DAT_CDE.FCH_CDE = DAT_FAC.FCH_FAC "
                          "AND DAT_CDE.COD_TRN = DAT_FAC.COD_TRN "
                          "AND DAT_CDE.COD_CJA = DAT_FAC.COD_CJA AND DAT_CDE.EST_CDE IN (1, 2))");
}

// Rows read inside a write transaction in order to change them stay locked on
// a server until it ends; SQLite's write transaction already holds the file.
inline QString lockedOnServer(bool sqlite)
{
    return sqlite ? QString() : QStringLiteral(" FOR UPDATE");
}

} // namespace quendra
