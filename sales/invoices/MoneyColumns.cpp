#include "MoneyColumns.h"

#include "frame/Money.h"
#include "frame/widgets/GridDateDelegate.h"
#include "frame/widgets/ModelQuery.h"

#include <QSqlRecord>
#include <QTableView>

namespace quendra {

namespace {

class MoneyColumnDelegate : public GridDateDelegate
{
public:
    using GridDateDelegate::GridDateDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return value.isNull() ? GridDateDelegate::displayText(value, locale)
                              : Money::fromVariant(value).toDisplayString();
    }
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        GridDateDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

void showAsMoney(QTableView &view, const QSqlRecord &record, const QStringList &columns)
{
    auto *delegate = new MoneyColumnDelegate(&view);
    for (const QString &column : columns) {
        const int index = record.indexOf(column);
        if (index < 0)
            continue;
        view.setItemDelegateForColumn(index, delegate);
        // Sized again for the formatted text.
        view.resizeColumnToContents(index);
        view.setColumnWidth(index, std::min(view.columnWidth(index), MaxGridColumnWidth));
    }
}

} // namespace quendra
