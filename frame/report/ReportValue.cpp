/*
 * Turns one database value into the text a report prints. text picks a format by the value's type.
 * Strings shaped like ISO dates or date-times go through textOfString, and both date-time paths
 * share dateTimeText, which joins the short date and the time with a space.
 */
#include "ReportValue.h"

#include "frame/Helpers.h"
#include "frame/Money.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra {

QString ReportValue::text(const QVariant &value, bool money)
{
    // A computed sum is money wherever it is printed.
    if (money || value.metaType() == QMetaType::fromType<Money>())
        return Money::fromVariant(value).toDisplayString();
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return fecha_corta(value.toDate());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QString:
        return textOfString(value.toString());
    default:
        return value.toString();
    }
}

QString ReportValue::textOfString(const QString &value)
{
    static const QRegularExpression isoDate(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    static const QRegularExpression isoDateTime(
        u"^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?$"_s);
    // The patterns check only the shape. QDate rejects impossible values such as month 13, and the
    // text is then printed unchanged.
    if (isoDate.match(value).hasMatch()) {
        const QDate date = QDate::fromString(value, Qt::ISODate);
        return date.isValid() ? fecha_corta(date) : value;
    }
    if (isoDateTime.match(value).hasMatch()) {
        QString iso = value;
        // A space separator is turned into 'T' so that "yyyy-MM-dd HH:mm:ss" parses like
        // "yyyy-MM-ddTHH:mm:ss".
        iso[10] = u'T';
        const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
        return moment.isValid() ? dateTimeText(moment) : value;
    }
    return value;
}

QString ReportValue::dateTimeText(const QDateTime &moment)
{
    return fecha_corta(moment.date()) + u' ' + hora_texto(moment.time());
}

} // namespace quendra
