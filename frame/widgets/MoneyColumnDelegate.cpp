/*
 * A grid delegate that shows money amounts right-aligned, using Money's display text. It is put on
 * chosen columns of a view and falls back to the date delegate it derives from for null values.
 */
#include "MoneyColumnDelegate.h"

#include "frame/Money.h"

#include <QSqlRecord>
#include <QTableView>

namespace quendra {

QString MoneyColumnDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // Null amounts are left to the base delegate's text rather than converted to Money.
    if (value.isNull())
        return GridDateDelegate::displayText(value, locale);
    return Money::fromVariant(value).toDisplayString();
}

void MoneyColumnDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const
{
    GridDateDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

void MoneyColumnDelegate::apply(QTableView &view, const QSqlRecord &record,
                                const QStringList &columns)
{
    // A name absent from the record maps to -1, which the position overload skips.
    QList<int> positions;
    for (const QString &column : columns)
        positions << record.indexOf(column);
    apply(view, positions);
}

void MoneyColumnDelegate::apply(QTableView &view, const QList<int> &columns)
{
    // A single money delegate owned by the view is reused, so repeated apply calls add no further
    // delegates.
    auto *delegate = view.findChild<MoneyColumnDelegate *>();
    if (!delegate)
        delegate = new MoneyColumnDelegate(&view);
    for (int column : columns) {
        if (column >= 0)
            view.setItemDelegateForColumn(column, delegate);
    }
}

} // namespace quendra
