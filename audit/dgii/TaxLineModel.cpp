/*
 * Holds every tax line as a list of strings but lets the view see only PageRows more each time it
 * asks. canFetchMore and fetchMore grow the shown count until every line is shown. setLines starts
 * over at the first page.
 */
#include "TaxLineModel.h"

#include <algorithm>

namespace quendra {

TaxLineModel::TaxLineModel(QStringList captions, QObject *parent)
    : QAbstractTableModel(parent), m_captions(std::move(captions))
{
}

void TaxLineModel::setLines(QList<QStringList> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    // The first page, or fewer rows if there are not that many lines.
    m_shown = int(std::min<qsizetype>(m_lines.size(), PageRows));
    endResetModel();
}

int TaxLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int TaxLineModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant TaxLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    if (role == Qt::DisplayRole)
        return m_lines.at(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole) {
        // Amounts line up on the right, as in every grid of the suite.
        const QString &text = m_lines.at(index.row()).value(index.column());
        // A cell counts as an amount when it has more than three characters and a '.' third from
        // the end. "1250.00" goes right, while "0.50" goes right and ".50" goes left.
        const bool amount = text.size() > 3 && text.at(text.size() - 3) == u'.';
        return int(Qt::AlignVCenter | (amount ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant TaxLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_captions.value(section);
}

bool TaxLineModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_shown < m_lines.size();
}

void TaxLineModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The last fetch adds only what remains. With two and a half pages of lines, the third call
    // adds half a page.
    const int more = int(std::min<qsizetype>(PageRows, m_lines.size() - m_shown));
    // The inserted range is inclusive, hence the -1. canFetchMore ensures that more is at least 1.
    beginInsertRows({}, m_shown, m_shown + more - 1);
    m_shown += more;
    endInsertRows();
}

} // namespace quendra
