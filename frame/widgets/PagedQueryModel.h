#pragma once

#include "PageStatement.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <optional>

namespace quendra {

class DbError;

// A read-only grid model that holds a window of a statement's rows and moves
// it a page at a time (PageStatement): the first screen costs one page however
// large the table, a row far down is reached through its key, and the grid
// asks for the next page as it scrolls down (fetchMore) and for the one
// before at the top (fetchBefore). rowCount() counts the rows loaded, not the
// rows of the statement.
class PagedQueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int DefaultPageSize = 100;

    explicit PagedQueryModel(QObject *parent = nullptr);

    // The statement to read from; the rows loaded so far are dropped.
    void setStatement(const QSqlDatabase &db, const PageStatement &statement);
    const PageStatement &statement() const { return m_statement; }
    void setPageSize(int rows) { m_pageSize = std::max(1, rows); }
    int pageSize() const { return m_pageSize; }

    // These read the database and throw DbError (the loaded rows stay as they were).
    void loadFirst();
    void loadLast();
    // Loads a page from `position` on and some rows before it. Returns the row
    // of the first row at or after `position`, the last row when none
    // follows it, -1 when the statement has no rows.
    int loadAround(const QVariantList &position);
    // The order values of the row whose `column` equals `value`, if any.
    std::optional<QVariantList> positionOf(const QString &column, const QVariant &value) const;
    // Adds the page after the loaded rows / before them; returns how many rows came.
    int fetchAfter();
    int fetchBefore();

    // Whether the loaded rows reach the statement's first / last row.
    bool isAtStart() const { return m_atStart; }
    bool isAtEnd() const { return m_atEnd; }
    bool canFetchBefore() const;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    // The grid's own call while scrolling: a failure is reported through
    // fetchFailed and stops further fetching until the next load.
    void fetchMore(const QModelIndex &parent = {}) override;
    // Stops fetching until the next load and reports the error through fetchFailed.
    void noteFailure(const DbError &error);

    // Lets go of loaded rows at either end (the window moves on).
    void dropFirst(int count);
    void dropLast(int count);

    // The loaded row whose `column` equals `value`, or -1.
    int findRow(const QString &column, const QVariant &value) const;
    QVariantList positionAt(int row) const;
    // The statement's columns without values, and a loaded row's values.
    QSqlRecord record() const { return m_columns; }
    QSqlRecord record(int row) const;
    // Rows read from the database through this model, every load together.
    qint64 rowsFetched() const { return m_rowsFetched; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

signals:
    void fetchFailed(const QString &message);

private:
    using Rows = QList<QVariantList>;
    Rows read(const PageStatement::Statement &statement);
    void replaceRows(Rows rows, bool atStart, bool atEnd, qint64 offset);
    void requireOrder(const char *what) const;

    QSqlDatabase m_db;
    PageStatement m_statement;
    int m_pageSize = DefaultPageSize;
    QSqlRecord m_columns;
    QList<int> m_orderIndexes;
    Rows m_rows;
    QMap<int, QVariant> m_headers;
    int m_columnsShown = 0; // the column count the views were last reset with
    bool m_atStart = true;
    bool m_atEnd = true;
    bool m_failed = false;
    qint64 m_offset = 0; // row number of the first loaded row, for unordered statements
    mutable qint64 m_rowsFetched = 0;
};

} // namespace quendra
