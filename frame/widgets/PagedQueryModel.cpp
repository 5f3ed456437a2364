/*
 * A table model holding a window of a PageStatement's rows as lists of values. Every load goes
 * through read, which takes the column record from the first result after setStatement. loadFirst,
 * loadLast and loadAround replace the window through replaceRows, while fetchAfter, fetchBefore,
 * dropFirst and dropLast change it at one end. Most reads ask for one row more than a page, and
 * that row tells whether the statement goes on. m_offset tracks the first loaded row's number for
 * statements without order columns, and m_failed blocks fetching until a later load or fetch
 * succeeds.
 */
#include "PagedQueryModel.h"

#include "frame/Db.h"

#include <QPartialOrdering>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

using Direction = PageStatement::Direction;

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Only an Equivalent ordering counts; pairs QVariant::compare cannot order never match.
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

} // namespace

PagedQueryModel::PagedQueryModel(QObject *parent) : QAbstractTableModel(parent) {}

void PagedQueryModel::setStatement(const QSqlDatabase &db, const PageStatement &statement)
{
    // Drops everything from the previous statement, captions included. atStart and atEnd both
    // start true, so neither fetch reads anything until a load fills the window. The fetched-row
    // counter is kept.
    beginResetModel();
    m_db = db;
    m_statement = statement;
    m_columns = QSqlRecord();
    m_orderIndexes.clear();
    m_rows.clear();
    m_headers.clear();
    m_columnsShown = 0;
    m_atStart = true;
    m_atEnd = true;
    m_failed = false;
    m_offset = 0;
    endResetModel();
}

PagedQueryModel::Rows PagedQueryModel::read(const PageStatement::Statement &statement)
{
    QSqlQuery query = run(m_db, statement.sql, statement.binds);
    // m_columns is empty only until the first read after setStatement. Later reads reuse that
    // record and take as many values per row as it has.
    if (m_columns.isEmpty()) {
        const QSqlRecord columns = query.record();
        QList<int> order;
        for (const QString &column : m_statement.orderColumns()) {
            const int index = columns.indexOf(column);
            // Throws before storing the record, so the next read checks the columns again.
            if (index < 0)
                throw DbError(u"La consulta de la lista no tiene la columna %1."_s.arg(column),
                              QString(), statement.sql);
            order << index;
        }
        m_columns = columns;
        m_orderIndexes = order;
    }
    Rows rows;
    const int columns = m_columns.count();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        rows << row;
        ++m_rowsFetched;
    }
    return rows;
}

void PagedQueryModel::replaceRows(Rows rows, bool atStart, bool atEnd, qint64 offset)
{
    m_atStart = atStart;
    m_atEnd = atEnd;
    m_offset = offset;
    m_failed = false;
    // A change in column count needs a full reset so views learn the new columns. m_columnsShown
    // is 0 after setStatement, so the first load that brings columns resets.
    if (m_columnsShown != m_columns.count()) {
        beginResetModel();
        m_rows = std::move(rows);
        m_columnsShown = m_columns.count();
        endResetModel();
        return;
    }
    // Same columns: the rows change, the grid keeps its column layout.
    if (!m_rows.isEmpty()) {
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    if (!rows.isEmpty()) {
        beginInsertRows({}, 0, int(rows.size()) - 1);
        m_rows = std::move(rows);
        endInsertRows();
    }
}

void PagedQueryModel::requireOrder(const char *what) const
{
    if (!m_statement.isOrdered())
        throw DbError(
            u"La lista no tiene columnas de orden para %1."_s.arg(QLatin1StringView(what)));
}

void PagedQueryModel::loadFirst()
{
    const int n = m_pageSize;
    // One row beyond the page is asked for: getting n + 1 rows means the statement goes on, and
    // the extra row is dropped.
    Rows rows = read(m_statement.isOrdered() ? m_statement.edge(Direction::Forward, n + 1)
                                             : m_statement.atOffset(0, n + 1));
    const bool atEnd = rows.size() <= n;
    if (!atEnd)
        rows.removeLast();
    replaceRows(std::move(rows), true, atEnd, 0);
}

void PagedQueryModel::loadLast()
{
    const int n = m_pageSize;
    if (!m_statement.isOrdered()) {
        const PageStatement::Statement count = m_statement.count();
        // Without order columns the last page is found by counting. With 950 rows and pages of 100
        // it starts at offset 850; fewer than 100 rows give offset 0, which is also the start.
        const qint64 total = scalar(m_db, count.sql, count.binds).toLongLong();
        const qint64 offset = std::max<qint64>(0, total - n);
        replaceRows(read(m_statement.atOffset(offset, n)), offset == 0, true, offset);
        return;
    }
    // The backward read returns the last rows in reverse order. The extra row, the one farthest
    // from the end, is dropped and the rest reversed into list order.
    Rows rows = read(m_statement.edge(Direction::Backward, n + 1));
    const bool atStart = rows.size() <= n;
    if (!atStart)
        rows.removeLast();
    std::reverse(rows.begin(), rows.end());
    replaceRows(std::move(rows), atStart, true, 0);
}

int PagedQueryModel::loadAround(const QVariantList &position)
{
    requireOrder("buscar una fila");
    const int n = m_pageSize;
    const int half = std::max(1, n / 2);
    // With pages of 100, this reads up to 51 rows strictly before the position and 101 from it on.
    // Each extra row, the farthest from the position, only tells whether the window reaches the
    // start or the end.
    Rows before = read(m_statement.beyond(position, Direction::Backward, false, half + 1));
    Rows after = read(m_statement.beyond(position, Direction::Forward, true, n + 1));
    const bool atStart = before.size() <= half;
    if (!atStart)
        before.removeLast();
    std::reverse(before.begin(), before.end());
    const bool atEnd = after.size() <= n;
    if (!atEnd)
        after.removeLast();
    // The first row from the position sits right after the kept earlier rows. With none from it
    // on, the last earlier row is returned, and with no rows at all before.size() - 1 gives -1.
    const int found = after.isEmpty() ? int(before.size()) - 1 : int(before.size());
    replaceRows(before + after, atStart, atEnd, 0);
    return found;
}

std::optional<QVariantList> PagedQueryModel::positionOf(const QString &column,
                                                        const QVariant &value) const
{
    requireOrder("buscar una fila");
    const PageStatement::Statement statement = m_statement.positionOf(column, value);
    QSqlQuery query = run(m_db, statement.sql, statement.binds);
    if (!query.next())
        return std::nullopt;
    // Counts the one row used. Only the first matching row's values are returned, in the order of
    // the order columns.
    ++m_rowsFetched;
    QVariantList position;
    for (int i = 0; i < m_statement.orderColumns().size(); ++i)
        position << query.value(i);
    return position;
}

int PagedQueryModel::fetchAfter()
{
    if (m_statement.isEmpty() || m_atEnd)
        return 0;
    // An empty window starts over from the first page, replacing rather than appending.
    if (m_rows.isEmpty()) {
        loadFirst();
        return rowCount();
    }
    const int n = m_pageSize;
    // Ordered lists continue strictly after the last loaded row's order values. Unordered ones
    // continue at the row number just past the window: offset 200 plus 100 loaded rows gives 300.
    Rows rows =
        read(m_statement.isOrdered()
                 ? m_statement.beyond(positionAt(rowCount() - 1), Direction::Forward, false, n + 1)
                 : m_statement.atOffset(m_offset + m_rows.size(), n + 1));
    const bool atEnd = rows.size() <= n;
    if (!atEnd)
        rows.removeLast();
    const int first = rowCount();
    m_atEnd = atEnd;
    m_failed = false;
    if (!rows.isEmpty()) {
        beginInsertRows({}, first, first + int(rows.size()) - 1);
        m_rows.append(rows);
        endInsertRows();
    }
    return int(rows.size());
}

int PagedQueryModel::fetchBefore()
{
    if (m_statement.isEmpty() || m_atStart)
        return 0;
    const int n = m_pageSize;
    Rows rows;
    bool atStart = false;
    qint64 offset = 0;
    if (m_statement.isOrdered()) {
        // Reads strictly before the first loaded row, backward, then reverses into list order as
        // loadLast does.
        rows = read(m_statement.beyond(positionAt(0), Direction::Backward, false, n + 1));
        atStart = rows.size() <= n;
        if (!atStart)
            rows.removeLast();
        std::reverse(rows.begin(), rows.end());
    } else {
        // Without order columns, the page before ends just ahead of the first loaded row's number.
        // From offset 250 with pages of 100 it reads rows 150 to 249; from offset 30 it reads 30
        // rows from 0 and reaches the start.
        offset = std::max<qint64>(0, m_offset - n);
        rows = read(m_statement.atOffset(offset, int(m_offset - offset)));
        atStart = offset == 0;
    }
    m_atStart = atStart;
    m_failed = false;
    if (!rows.isEmpty()) {
        beginInsertRows({}, 0, int(rows.size()) - 1);
        m_rows = rows + m_rows;
        m_offset = offset;
        endInsertRows();
    }
    return int(rows.size());
}

bool PagedQueryModel::canFetchBefore() const
{
    return !m_statement.isEmpty() && !m_atStart && !m_failed;
}

bool PagedQueryModel::canFetchMore(const QModelIndex &parent) const
{
    // Refusing after a failure keeps the view from calling fetchMore again on a statement that
    // just failed.
    return !parent.isValid() && !m_statement.isEmpty() && !m_atEnd && !m_failed;
}

void PagedQueryModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // The view calls this while scrolling, so a DbError becomes m_failed and a fetchFailed signal
    // instead of leaving the call.
    try {
        fetchAfter();
    } catch (const DbError &e) {
        noteFailure(e);
    }
}

void PagedQueryModel::noteFailure(const DbError &error)
{
    m_failed = true;
    emit fetchFailed(error.userText());
}

void PagedQueryModel::dropFirst(int count)
{
    count = std::min(count, rowCount());
    if (count <= 0)
        return;
    beginRemoveRows({}, 0, count - 1);
    m_rows.remove(0, count);
    // The first row number moves on by the dropped rows, so an unordered fetchBefore reads them
    // again; the start is no longer loaded.
    m_offset += count;
    m_atStart = false;
    endRemoveRows();
}

void PagedQueryModel::dropLast(int count)
{
    count = std::min(count, rowCount());
    if (count <= 0)
        return;
    beginRemoveRows({}, rowCount() - count, rowCount() - 1);
    m_rows.remove(rowCount() - count, count);
    // The end is no longer loaded, so canFetchMore lets the view read those rows again.
    m_atEnd = false;
    endRemoveRows();
}

int PagedQueryModel::findRow(const QString &column, const QVariant &value) const
{
    const int index = m_columns.indexOf(column);
    if (index < 0)
        return -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (sameValue(m_rows.at(row).at(index), value))
            return row;
    }
    return -1;
}

QVariantList PagedQueryModel::positionAt(int row) const
{
    QVariantList position;
    if (row < 0 || row >= m_rows.size())
        return position;
    for (int index : m_orderIndexes)
        position << m_rows.at(row).at(index);
    return position;
}

QSqlRecord PagedQueryModel::record(int row) const
{
    // A copy of the column record, filled only for a loaded row; otherwise its values stay empty.
    QSqlRecord record = m_columns;
    if (row < 0 || row >= m_rows.size())
        return record;
    const QVariantList &values = m_rows.at(row);
    for (int i = 0; i < values.size(); ++i)
        record.setValue(i, values.at(i));
    return record;
}

int PagedQueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PagedQueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.count();
}

QVariant PagedQueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.row() >= m_rows.size() || index.column() >= m_columns.count())
        return {};
    return m_rows.at(index.row()).at(index.column());
}

QVariant PagedQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The rows of a window have no stable number to show.
    if (orientation == Qt::Vertical)
        return QString();
    if (section < 0 || section >= m_columns.count())
        return {};
    // A caption set through setHeaderData wins over the statement's field name. Captions survive
    // loads and are cleared only by setStatement.
    return m_headers.value(section, m_columns.fieldName(section));
}

bool PagedQueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                    int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_headers.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace quendra
