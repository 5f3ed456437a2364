#pragma once

#include "frame/widgets/ModelQuery.h"

#include <QAbstractTableModel>
#include <QVariantMap>

namespace quendra {

// A grid model over rows the program computed (sums in local currency):
// the given columns, in order, under their captions; every row held.
class ResultRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ResultRowsModel(QList<GridColumn> columns, QObject *parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    // The grid column showing `name`, or -1.
    int columnOf(const QString &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<GridColumn> m_columns;
    QList<QVariantMap> m_rows;
};

} // namespace quendra
