/*
 * Shows grid cells holding a QDate, or text shaped like yyyy-MM-dd, through fecha_corta; every
 * other value keeps the base delegate's text.
 */
#include "GridDateDelegate.h"

#include "frame/Helpers.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra {

QString GridDateDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.typeId() == QMetaType::QDate)
        return fecha_corta(value.toDate());
    if (value.typeId() == QMetaType::QString) {
        static const QRegularExpression isoDate(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
        const QString text = value.toString();
        // Only the shape is checked; the text is then parsed as an ISO date.
        if (isoDate.match(text).hasMatch())
            return fecha_corta(QDate::fromString(text, Qt::ISODate));
    }
    return QStyledItemDelegate::displayText(value, locale);
}

} // namespace quendra
