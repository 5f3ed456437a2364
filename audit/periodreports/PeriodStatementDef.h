#pragma once

#include "PeriodWindow.h"
#include "common/AuditSql.h"
#include "frame/widgets/ModelQuery.h"

#include <functional>

namespace quendra {

// A period window whose rows are statements over the period: the grid's
// statement (read a page at a time), the other views its reports print, and
// its report buttons.
struct PeriodStatementDef
{
    using Build = std::function<auditsql::Statement(const Period &)>;
    struct View
    {
        QString name;
        Build statement;
        QStringList moneyColumns = {};
        // Its money columns are sums in local currency (invoicing::LocalSums),
        // each two columns: read whole into held rows, not by pages.
        bool localSums = false;
    };
    struct Report
    {
        QString objectName;
        QString text;
        QString file;
    };

    PeriodWindow::Options options;
    View detail;
    QList<GridColumn> columns;
    QList<View> otherViews;
    // One of the other views shown in a small grid beside the main one.
    QString sideView;
    QString sideGridName;
    QList<GridColumn> sideColumns;
    QString periodView;
    QList<Report> reports;
    bool surchargeCaptions = false; // PMT12_FAC / PMT22_FAC captioned by the parameters
};

namespace periodwindows {
PeriodStatementDef dailySales();
PeriodStatementDef inventoryOutput();
PeriodStatementDef invoiceSurcharges();
PeriodStatementDef salesPerTable();
PeriodStatementDef cashAdjustments();
PeriodStatementDef shiftAdjustments();
} // namespace periodwindows

} // namespace quendra
