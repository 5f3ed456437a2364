#pragma once

#include <QDate>
#include <QSqlDatabase>

namespace quendra {

// The working date, shift and cash register sales are booked to.
struct ShiftContext
{
    QDate date;
    int shift = 0;
    int cashRegister = 0;

    // The workstation's own (DAT_LPM of the local shift file).
    static ShiftContext ofWorkstation(const QSqlDatabase &local);
    // Table sales: a register-3 station books to register 1's date and shift,
    // as published in the parameters (DAT_PMT).
    static ShiftContext forTableSales(const QSqlDatabase &local, const QSqlDatabase &shared);
};

} // namespace quendra
