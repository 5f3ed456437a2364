#pragma once

#include "frame/widgets/GridDateDelegate.h"

#include <functional>

class QSqlRecord;
class QTableView;

namespace quendra {

// A grid column shown through a function of its value (money, times of day).
class ValueTextDelegate : public GridDateDelegate
{
    Q_OBJECT
public:
    using Format = std::function<QString(const QVariant &value)>;

    ValueTextDelegate(Format format, bool rightAligned, QObject *parent);
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // Shows the named columns of `record` (the view's model's columns) through `format`.
    static void apply(QTableView &view, const QSqlRecord &record, const QStringList &columns,
                      Format format, bool rightAligned = false);
    // Money as "###,###,###,###,##0.00", right-aligned.
    static void applyMoney(QTableView &view, const QSqlRecord &record, const QStringList &columns);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Format m_format;
    bool m_rightAligned;
};

} // namespace quendra
