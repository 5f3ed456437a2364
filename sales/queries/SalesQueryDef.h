#pragma once

#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/QueryWindow.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace quendra {

// What the user had chosen when "&Filtrar" ran.
struct SalesQueryInput
{
    int choice = 0; // "Ver:"
    int number = 0; // the number the choice asks for ("ID# Cliente:")
    QDate from;     // the period, first day first; one day is the same twice
    QDate to;
    int group = 0; // "Grupos:"
    QString phone; // "Telefono:"
};

// Views of held rows by the names the reports read them under.
using SalesViews = QMap<QString, QList<QVariantMap>>;

// What a query gives the window: held views, and the list the grid reads a
// page at a time (the report reads it whole). An error is shown instead, and
// the window is left empty.
struct SalesQueryResult
{
    SalesViews views;
    QString listView;
    QueryWindow::FilterQuery list; // none when its statement is empty
    QString error;
};

// A "Ver:" choice and the inputs it shows.
struct SalesChoice
{
    enum class Kind { All, Number, Day, Range };
    Kind kind = Kind::All;
    QString text;
    QString label = {};
    QString secondLabel = {};
};

// A read-only box that shows a column of a held view's first row.
struct SalesBox
{
    QString objectName;
    QString label;
    QString view;
    QString column;
};

// Everything that tells one sales query window from another: its inputs, its
// query, what it shows and what it prints.
struct SalesQueryDef
{
    QString objectName;
    QString caption;
    QSize size;

    // Inputs: the "Ver:" choices, or fixed dates under these labels (a second
    // label empty: one date), the product groups, a telephone.
    QList<SalesChoice> choices;
    QString dateLabel;
    QString secondDateLabel;
    bool groups = false;
    bool phone = false;
    bool filterAtOpening = true;

    std::function<SalesQueryResult(const QSqlDatabase &db, const SalesQueryInput &input)> query;
    // Views only the reports print, read when they print, for the inputs of
    // the last "&Filtrar".
    std::function<SalesViews(const QSqlDatabase &db, const SalesQueryInput &input)> reportQuery;

    // The grid shows the held view `gridView`, or the list when that is empty;
    // no columns, no grid.
    QString gridName;
    QString gridView;
    QList<GridColumn> columns;
    int gridTopMargin = queryrows::gridTopBelow(2);
    QList<SalesBox> boxes;
    QStringList moneyColumns; // in every view

    // "&Generar Reporte": with a second file, "Quiere imprimir reporte
    // Generalizado?" picks the first (Yes) or the second (No); no file, no button.
    QStringList reportFiles;
    int reportButtonOffset = 119;
};

// The five windows of the "Consultas" menus.
namespace salesqueries {
SalesQueryDef dailySales();
SalesQueryDef groupSales();
SalesQueryDef invoiceSummary();
SalesQueryDef periodSales();
SalesQueryDef customerOrders();
} // namespace salesqueries

} // namespace quendra
