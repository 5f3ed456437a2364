/*
 * Table model over rows held in memory, each row a map from column name to value. Columns are
 * fixed at construction, setRows replaces every row at once, and data formats Money and double
 * values for display while giving the raw value for EditRole.
 */
#include "RowListModel.h"

#include "frame/Money.h"

namespace quendra {

RowListModel::RowListModel(QStringList columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_captions(m_columns)
{
}

void RowListModel::setRows(QList<QVariantMap> rows)
{
    // A full reset, so views drop the old rows and their selection.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void RowListModel::setCaptions(const QList<QPair<QString, QString>> &captions)
{
    for (const auto &[column, caption] : captions) {
        // A caption for an unknown column is ignored. For a repeated column, the last caption
        // wins.
        const int index = m_columns.indexOf(column);
        if (index >= 0)
            m_captions[index] = caption;
    }
    // With no columns the range would end at -1, so no signal is sent.
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // An out-of-range row or a missing key gives an invalid QVariant rather than failing.
    const QVariant value = m_rows.value(index.row()).value(m_columns.value(index.column()));
    // Edit role returns the raw value, with Money still its own type.
    if (role == Qt::EditRole)
        return value;
    // Amounts and rates read as everywhere in the suite: money with thousands
    // and two decimals, rates with two decimals.
    if (value.metaType() == QMetaType::fromType<Money>())
        return Money::fromVariant(value).toDisplayString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', 2);
    return value;
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace quendra
