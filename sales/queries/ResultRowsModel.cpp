/*
 * A read-only table over rows held as maps. Each grid column shows the map key its GridColumn
 * names. setRows replaces every row with one model reset, so views reload the whole grid.
 */
#include "ResultRowsModel.h"

namespace quendra {

ResultRowsModel::ResultRowsModel(QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void ResultRowsModel::setRows(QList<QVariantMap> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ResultRowsModel::columnOf(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).column == name)
            return i;
    }
    return -1;
}

int ResultRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: valid parents have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ResultRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    // A row without that key gives an invalid value, which shows as an empty cell.
    return m_rows.at(index.row()).value(m_columns.at(index.column()).column);
}

QVariant ResultRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // A section past the last column gets no caption.
    return section < m_columns.size() ? QVariant(m_columns.at(section).caption) : QVariant();
}

} // namespace quendra
