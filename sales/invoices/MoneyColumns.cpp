/*
 * Applies the money delegate to the listed columns, then re-fits each of those columns to its
 * formatted text, capped at MaxGridColumnWidth.
 */
#include "MoneyColumns.h"

#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/MoneyColumnDelegate.h"

#include <QSqlRecord>
#include <QTableView>

namespace quendra {

void showAsMoney(QTableView &view, const QSqlRecord &record, const QStringList &columns)
{
    MoneyColumnDelegate::apply(view, record, columns);
    for (const QString &column : columns) {
        const int index = record.indexOf(column);
        // Listed columns that are not in the record are skipped, leaving their widths untouched.
        if (index < 0)
            continue;
        // Sized again for the formatted text.
        view.resizeColumnToContents(index);
        view.setColumnWidth(index, std::min(view.columnWidth(index), MaxGridColumnWidth));
    }
}

} // namespace quendra
