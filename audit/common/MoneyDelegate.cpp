/*
 * Shows amount columns of a grid as money text, with one delegate shared by the columns of a view.
 */
#include "MoneyDelegate.h"

#include "frame/Money.h"

#include <QSqlRecord>
#include <QTableView>

namespace quendra {

QString MoneyDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // A null value keeps GridDateDelegate's text instead of reading as a zero amount.
    if (value.isNull())
        return GridDateDelegate::displayText(value, locale);
    return Money::fromVariant(value).toDisplayString();
}

void MoneyDelegate::apply(QTableView &view, const QSqlRecord &record, const QStringList &columns)
{
    // An existing MoneyDelegate child of the view is reused. A column not in the record is
    // skipped.
    auto *delegate = view.findChild<MoneyDelegate *>();
    if (!delegate)
        delegate = new MoneyDelegate(&view);
    for (const QString &column : columns) {
        const int index = record.indexOf(column);
        if (index >= 0)
            view.setItemDelegateForColumn(index, delegate);
    }
}

} // namespace quendra
