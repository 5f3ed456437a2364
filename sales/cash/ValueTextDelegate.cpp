/*
 * Shows grid columns as text made by a caller's function instead of the base delegate's own
 * formatting. `apply` makes one delegate per call, owned by the view, and sets it on each listed
 * column the record has; `applyMoney` supplies a formatter that leaves nulls blank and
 * right-aligns the text.
 */
#include "ValueTextDelegate.h"

#include "frame/Money.h"

#include <QSqlRecord>
#include <QTableView>

namespace quendra {

ValueTextDelegate::ValueTextDelegate(Format format, bool rightAligned, QObject *parent)
    : GridDateDelegate(parent), m_format(std::move(format)), m_rightAligned(rightAligned)
{
}

QString ValueTextDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // The locale plays no part; the format function alone decides the text.
    Q_UNUSED(locale)
    return m_format(value);
}

void ValueTextDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    // The base class styles the cell first, so only the alignment is replaced here.
    GridDateDelegate::initStyleOption(option, index);
    if (m_rightAligned)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

void ValueTextDelegate::apply(QTableView &view, const QSqlRecord &record,
                              const QStringList &columns, Format format, bool rightAligned)
{
    auto *delegate = new ValueTextDelegate(std::move(format), rightAligned, &view);
    for (const QString &column : columns) {
        // Names the record lacks are skipped without error.
        if (const int index = record.indexOf(column); index >= 0)
            view.setItemDelegateForColumn(index, delegate);
    }
}

void ValueTextDelegate::applyMoney(QTableView &view, const QSqlRecord &record,
                                   const QStringList &columns)
{
    apply(
        view, record, columns,
        [](const QVariant &value) {
            // A null cell shows empty rather than as a zero amount.
            return value.isNull() ? QString() : Money::fromVariant(value).toDisplayString();
        },
        true);
}

} // namespace quendra
