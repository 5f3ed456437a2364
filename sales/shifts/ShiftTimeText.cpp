#include "ShiftTimeText.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra {

QString ShiftTimeText::inputMask()
{
    return u"99:99:99 >AA;_"_s;
}

QString ShiftTimeText::shown(const QTime &time)
{
    // The C locale spells the suffix AM / PM whatever the workstation's language.
    return time.isValid() ? QLocale::c().toString(time, u"hh:mm:ss AP"_s) : QString();
}

std::optional<QTime> ShiftTimeText::parse(const QString &text, bool *blank)
{
    // A masked field hands back its separators even when nothing was typed.
    QString typed = text;
    typed.remove(u'_').remove(u' ');
    *blank = typed.isEmpty() || typed == u"::"_s;
    if (*blank)
        return std::nullopt;
    static const QRegularExpression form(u"^\\s*(\\d{2}):(\\d{2}):(\\d{2})\\s?([AaPp][Mm])\\s*$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).toInt();
    if (hour < 1 || hour > 12 || minute > 59 || second > 59)
        return std::nullopt;
    const bool afternoon = m.captured(4).toUpper() == u"PM"_s;
    return QTime(hour % 12 + (afternoon ? 12 : 0), minute, second);
}

QVariant ShiftTimeText::stored(const QTime &time)
{
    return time.isValid() ? QVariant(time.toString(u"HH:mm:ss"_s))
                          : QVariant(QMetaType::fromType<QString>());
}

QTime ShiftTimeText::fromStored(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    // SQLite hands the text back as stored; MariaDB's TIME may carry fractions.
    const QString text = value.toString().trimmed().left(8);
    return QTime::fromString(text, u"HH:mm:ss"_s);
}

} // namespace quendra
