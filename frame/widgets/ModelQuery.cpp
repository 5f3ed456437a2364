/*
 * Helpers shared by the suite's grids: load a QSqlQueryModel from a statement, fetch all its rows,
 * caption and order the chosen columns of a QSqlQueryModel or PagedQueryModel, and give a
 * QTableView the common read-only look. setUpGrid makes the date delegate the default for every
 * column. showColumns then puts a flag delegate on flag columns, which takes precedence over the
 * default there.
 */
#include "ModelQuery.h"

#include "GridDateDelegate.h"
#include "GridFlagDelegate.h"
#include "PagedQueryModel.h"
#include "frame/Db.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

void loadModel(QSqlQueryModel &model, const QSqlDatabase &db, const QString &sql,
               const QVariantList &binds)
{
    // A failed statement leaves its error on the model, so the check reads model.lastError(). The
    // DbError carries a user message, the driver text and the statement.
    model.setQuery(runScrollable(db, sql, binds));
    if (model.lastError().isValid())
        throw DbError(u"Error al leer los datos de la consulta."_s, model.lastError().text(), sql);
}

void fetchAll(QSqlQueryModel &model)
{
    while (model.canFetchMore())
        model.fetchMore();
}

namespace {

void captionColumns(QTableView &view, QAbstractItemModel &model, const QSqlRecord &record,
                    const QList<GridColumn> &columns)
{
    // Every column starts hidden, so a model column not named in the list stays out of view.
    for (int i = 0; i < record.count(); ++i)
        view.setColumnHidden(i, true);
    for (int order = 0; order < columns.size(); ++order) {
        const int index = record.indexOf(columns.at(order).column);
        if (index < 0)
            continue;
        model.setHeaderData(index, Qt::Horizontal, columns.at(order).caption);
        view.setColumnHidden(index, false);
        if (columns.at(order).flag) {
            // One flag delegate, owned by the view, is made on first need and found again by later
            // calls, so every flag column shares it.
            auto *flags = view.findChild<GridFlagDelegate *>();
            if (!flags)
                flags = new GridFlagDelegate(&view);
            view.setItemDelegateForColumn(index, flags);
        }
        // Moving the section to visual position `order` makes the listed columns appear in list
        // order, whatever their position in the statement.
        const int visual = view.horizontalHeader()->visualIndex(index);
        view.horizontalHeader()->moveSection(visual, order);
    }
    // Readable at a glance: columns as wide as what they hold, within reason.
    view.resizeColumnsToContents();
    // Caps each width after fitting: a column whose contents want 500 pixels ends at 360.
    for (int i = 0; i < record.count(); ++i)
        view.setColumnWidth(i, std::min(view.columnWidth(i), MaxGridColumnWidth));
}

} // namespace

void showColumns(QTableView &view, QSqlQueryModel &model, const QList<GridColumn> &columns)
{
    captionColumns(view, model, model.record(), columns);
}

void showColumns(QTableView &view, PagedQueryModel &model, const QList<GridColumn> &columns)
{
    captionColumns(view, model, model.record(), columns);
}

void setUpGrid(QTableView &view)
{
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setAlternatingRowColors(true);
    view.verticalHeader()->setDefaultSectionSize(36);
    view.horizontalHeader()->setStretchLastSection(true);
    view.setItemDelegate(new GridDateDelegate(&view));
}

} // namespace quendra
