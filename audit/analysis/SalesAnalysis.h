#pragma once

#include "common/Period.h"
#include "frame/Money.h"

#include <QSqlDatabase>
#include <QVariantMap>

namespace quendra {

// The figures of one kind of valid invoice over a period, set against all of them.
struct SalesFigures
{
    qint64 count = 0;
    Money total;
    Money perDay;          // total / days of the period
    Money perOrder;        // total / count
    double countShare = 0; // % of all valid invoices; 0 when there are none
    double totalShare = 0; // % of their total; 0 when that total is 0
};

// "Consulta - Ventas - Analisis": local against delivery sales of a period.
struct SalesAnalysisResult
{
    SalesFigures all;
    SalesFigures local;        // COD_TFC 1
    SalesFigures delivery;     // COD_TFC 2
    qint64 averageMinutes = 0; // delivery time per order, halves to the even minute

    // The one row DAT_FAC6: counts and minutes whole, amounts as Money, shares as numbers.
    QVariantMap row() const;
    // The same row as the report prints it (shares with two decimals).
    QVariantMap printedRow() const;
};

class SalesAnalysis
{
public:
    // Throws DbError.
    static SalesAnalysisResult compute(const QSqlDatabase &db, const Period &period);
};

} // namespace quendra
