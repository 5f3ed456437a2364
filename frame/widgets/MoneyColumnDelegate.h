#pragma once

#include "GridDateDelegate.h"

#include <QStringList>

class QSqlRecord;
class QTableView;

namespace quendra {

// Money columns of a grid: "###,###,###,###,##0.00" at the right, however the
// engine or the program hands the amount over (a number, decimal text, Money).
class MoneyColumnDelegate : public GridDateDelegate
{
    Q_OBJECT
public:
    using GridDateDelegate::GridDateDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // Puts one delegate of the view on the columns, by name or by position.
    static void apply(QTableView &view, const QSqlRecord &record, const QStringList &columns);
    static void apply(QTableView &view, const QList<int> &columns);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace quendra
