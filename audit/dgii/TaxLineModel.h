#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace quendra {

// The lines of a tax file as the grid shows them, the file's own texts,
// handed to the view a page at a time as it scrolls: a month of a busy
// restaurant is built at once but never laid out at once.
class TaxLineModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageRows = 200;

    TaxLineModel(QStringList captions, QObject *parent = nullptr);

    void setLines(QList<QStringList> lines);
    // Every line, shown or not yet.
    qsizetype lineCount() const { return m_lines.size(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

private:
    QStringList m_captions;
    QList<QStringList> m_lines;
    int m_shown = 0;
};

} // namespace quendra
