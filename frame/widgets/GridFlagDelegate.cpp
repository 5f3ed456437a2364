/*
 * Shows a flag column's nonzero values as "Sí" and zero as "No", with every cell centred.
 */
#include "GridFlagDelegate.h"

using namespace Qt::StringLiterals;

namespace quendra {

QString GridFlagDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // A null cell keeps the base delegate's text, so a missing flag is not shown as "No".
    if (value.isNull())
        return QStyledItemDelegate::displayText(value, locale);
    return value.toInt() != 0 ? u"Sí"_s : u"No"_s;
}

void GridFlagDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignCenter;
}

} // namespace quendra
