#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantMap>

namespace quendra {

// A grid model over rows computed in the program (an analysis, a stock list):
// named columns, every row held.
class RowListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RowListModel(QStringList columns, QObject *parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    const QStringList &columns() const { return m_columns; }
    int columnOf(const QString &name) const { return m_columns.indexOf(name); }
    // Captions by column name; columns without one keep their name.
    void setCaptions(const QList<QPair<QString, QString>> &captions);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList m_columns;
    QStringList m_captions;
    QList<QVariantMap> m_rows;
};

} // namespace quendra
