#pragma once

#include "frame/widgets/GridDateDelegate.h"

class QSqlRecord;
class QTableView;

namespace quendra {

// Money columns of a grid shown as "###,###,###,###,##0.00", however the
// engine returns them (a number, or decimal text).
class MoneyColumns : public GridDateDelegate
{
    Q_OBJECT
public:
    using GridDateDelegate::GridDateDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // Puts the delegate on the named columns of the view's model record.
    static void apply(QTableView &view, const QSqlRecord &record, const QStringList &columns);
};

} // namespace quendra
