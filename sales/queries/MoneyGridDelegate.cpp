/*
 * Shows money columns right-aligned in display format and leaves everything else to
 * GridDateDelegate. applyTo puts one shared instance on each view.
 */
#include "MoneyGridDelegate.h"

#include "LocalSums.h"

#include <QTableView>

namespace quendra {

QString MoneyGridDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // A null cell falls back to the base text, so an empty total stays blank instead of showing
    // zero.
    if (value.isNull())
        return GridDateDelegate::displayText(value, locale);
    return moneyOf(value).toDisplayString();
}

void MoneyGridDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    GridDateDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

void MoneyGridDelegate::applyTo(QTableView &view, const QList<int> &columns)
{
    // Reuses the delegate an earlier call parented to the view, so repeated calls add no second
    // delegate.
    auto *delegate = view.findChild<MoneyGridDelegate *>();
    if (!delegate)
        delegate = new MoneyGridDelegate(&view);
    for (int column : columns) {
        // Negative columns, such as the -1 columnOf gives for a missing name, are skipped.
        if (column >= 0)
            view.setItemDelegateForColumn(column, delegate);
    }
}

} // namespace quendra
