#pragma once

#include <QStyledItemDelegate>

namespace quendra {

// Shows a 1/0 flag column as "Sí" / "No", centred, so a list reads at a glance.
class GridFlagDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace quendra
