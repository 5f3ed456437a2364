#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlQueryModel;
class QTableView;

namespace quendra {

class PagedQueryModel;

// Columns grow to what they hold, up to this width.
inline constexpr int MaxGridColumnWidth = 360;

// A column a grid shows, with its caption.
struct GridColumn
{
    QString column;
    QString caption;
    bool flag = false; // a 1/0 column, shown as "Sí" / "No"
};

// Fills a grid's model from a statement with bound values; throws DbError.
// For small fixed lists; lists that grow read a page at a time (PagedQueryModel).
void loadModel(QSqlQueryModel &model, const QSqlDatabase &db, const QString &sql,
               const QVariantList &binds = {});
// Reads the rows the model has not fetched yet, so counts and searches see them all.
void fetchAll(QSqlQueryModel &model);
// Captions the listed columns and hides every other column of the model.
void showColumns(QTableView &view, QSqlQueryModel &model, const QList<GridColumn> &columns);
void showColumns(QTableView &view, PagedQueryModel &model, const QList<GridColumn> &columns);
// Read-only, whole-row selection, the look of every grid of the suite.
void setUpGrid(QTableView &view);

} // namespace quendra
