#pragma once

#include "frame/widgets/ModelQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quendra {

// One "Ver:" choice of a filter window.
struct FilterChoice
{
    enum class Kind { All, Number, Day, Range };

    Kind kind = Kind::All;
    QString text;   // "Por Cliente"
    QString label;  // "ID# Cliente:" (number choices)
    QString column; // the detail column the number filters ("DAT_FAC.COD_CLT")
    // Where the period of a number choice is read, when not from the window's
    // period source: FROM part and the column the number filters there.
    QString periodFrom = {};
    QString periodColumn = {};
};

// A summary of the filtered rows, grouped by one column.
struct SummaryGrouping
{
    QString column;    // "DAT_FAC.COD_TRN"
    QString keyAlias;  // "COD_DOC"
    QString nameAlias; // "NOM_DOC"
    QString nameFrom;  // " LEFT JOIN DAT_TRN ON DAT_TRN.ID_TRN = S.COD_DOC"
    QString nameExpr;  // "DAT_TRN.NOM_TRN"
};

// Everything that tells one filter window of the audit program from another:
// its statements, choices, columns and report files.
struct FilterWindowDef
{
    QString objectName;
    QString caption;
    QString gridName;
    QList<FilterChoice> choices; // after "Todos"

    // Detail: "SELECT ... FROM ..." without WHERE; the fixed condition (state,
    // kind) and the choice's condition are added to it.
    QString detailSelect;
    QString fixedCondition;
    QString dateColumn;       // the column "Por Dia" and "Desde - Hasta" filter
    QStringList orderColumns; // of the detail's output, the last unique
    QString detailView;       // the report's view of the detail ("DAT_FAC")
    QList<GridColumn> columns;
    QStringList moneyColumns;
    bool surchargeCaptions = false; // PMT1_FAC / PMT2_FAC captioned by the parameters

    // Period: smallest and largest date of the source over the choice's rows.
    QString periodFrom; // "DAT_FAC"
    QString periodDate; // "DAT_FAC.FCH_FAC"
    QString periodView; // "FCH_FAC"

    // Summary (empty summaryFrom: none). Its statement groups the rows that pass
    // the choice, by the grouping "Organizar:" picks (the first without it).
    QString summaryFrom;
    QString summaryAggregates;
    QList<SummaryGrouping> groupings;
    QString summaryView;
    QStringList summaryMoney;

    // "Organizar:" choices (empty: none) and, for each, the order the detail
    // report lists its rows in.
    QStringList organize;
    QList<QStringList> organizeOrder;
    // Report files by "Organizar:" (one without it): detail, and summary when
    // "Quiere imprimir reporte Generalizado?" is answered Yes.
    QStringList detailFiles;
    QStringList summaryFiles;

    // The invoice history filters as soon as a choice is made.
    bool filterOnChoice = false;
};

// The nine filter windows.
namespace filterwindows {
FilterWindowDef invoiceHistory();
FilterWindowDef invoiceSummary();
FilterWindowDef voidedInvoices();
FilterWindowDef cancelledAccounts();
FilterWindowDef removedProducts();
FilterWindowDef complaints();
FilterWindowDef cashCounts();
FilterWindowDef deliveryOrders();
FilterWindowDef receiptInvoices();
} // namespace filterwindows

} // namespace quendra
