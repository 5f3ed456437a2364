#pragma once

#include "frame/widgets/GridDateDelegate.h"

class QTableView;

namespace quendra {

// Money columns of a grid: "###,###,###,###,##0.00" at the right, however the
// engine or the program hands the amount over (a number, or decimal text).
class MoneyGridDelegate : public GridDateDelegate
{
    Q_OBJECT
public:
    using GridDateDelegate::GridDateDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // Puts one delegate of the view on the given columns.
    static void applyTo(QTableView &view, const QList<int> &columns);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace quendra
