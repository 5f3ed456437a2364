/*
 * Reads the workstation's date, shift and register from the local DAT_LPM, and for table sales
 * takes the shared DAT_PMT date and shift instead.
 */
#include "ShiftContext.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The register whose stations book table sales to register 1.
constexpr int TableSalesRegister = 3;

} // namespace

ShiftContext ShiftContext::ofWorkstation(const QSqlDatabase &local)
{
    const auto row = firstRow(local, u"SELECT FCH_TRN, COD_TRN, COD_CJA FROM DAT_LPM"_s);
    // With no row, a default ShiftContext is returned.
    if (!row)
        return {};
    return {.date = row->value(0).toDate(),
            .shift = row->value(1).toInt(),
            .cashRegister = row->value(2).toInt()};
}

ShiftContext ShiftContext::forTableSales(const QSqlDatabase &local, const QSqlDatabase &shared)
{
    const ShiftContext own = ofWorkstation(local);
    if (own.cashRegister != TableSalesRegister)
        return own;
    const auto row = firstRow(shared, u"SELECT FCH_TRN, COD_TRN FROM DAT_PMT"_s);
    // With no shared row, the workstation's own context is kept, register 3 included.
    if (!row)
        return own;
    return {.date = row->value(0).toDate(), .shift = row->value(1).toInt(), .cashRegister = 1};
}

} // namespace quendra
