/*
 * Formats money cells through Money, leaves nulls to the date delegate's text, and puts one shared
 * delegate per view on the named columns.
 */
#include "MoneyColumns.h"

#include "frame/Money.h"

#include <QSqlRecord>
#include <QTableView>

namespace quendra {

QString MoneyColumns::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.isNull())
        return GridDateDelegate::displayText(value, locale);
    return Money::fromVariant(value).toDisplayString();
}

void MoneyColumns::apply(QTableView &view, const QSqlRecord &record, const QStringList &columns)
{
    // Reuses a delegate the view already owns; names absent from the record are skipped.
    auto *delegate = view.findChild<MoneyColumns *>();
    if (!delegate)
        delegate = new MoneyColumns(&view);
    for (const QString &column : columns) {
        if (const int index = record.indexOf(column); index >= 0)
            view.setItemDelegateForColumn(index, delegate);
    }
}

} // namespace quendra
