/*
 * Turns typed text into Money by trying two readings after any sign: the plain one (dot decimal,
 * no commas) and the locale's own separators. When both match, they must give the same amount;
 * otherwise the one that matched is used. Every failure produces the same message with howToType's
 * example.
 */
#include "TypedAmount.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Whole digits grouped by `group` in threes, then `decimal` and its digits.
bool readGrouped(const QString &text, QChar group, QChar decimal, QString *plain)
{
    const QString g = QRegularExpression::escape(QString(group));
    const QString d = QRegularExpression::escape(QString(decimal));
    // The whole part is either 1 to 3 digits followed by groups of three, or bare digits, possibly
    // none. A decimal mark needs at least one digit after it, e.g. "1,234.5" reads as "1234.5" and
    // ".5" as ".5".
    const QRegularExpression grouped(u"^(\\d{1,3}(?:"_s + g + u"\\d{3})*|\\d*)(?:"_s + d +
                                     u"(\\d+))?$"_s);
    const QRegularExpressionMatch m = grouped.match(text);
    if (!m.hasMatch())
        return false;
    *plain = m.captured(1).remove(group);
    if (m.capturedLength(2) > 0)
        *plain += u'.' + m.captured(2);
    return true;
}

bool asciiOnly(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

} // namespace

QString TypedAmount::howToType(const QLocale &locale)
{
    const QChar decimal = locale.decimalPoint().at(0);
    const QChar group = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);
    QString example = u"1234.50"_s;
    if (decimal != u'.')
        example += u" o 1234"_s + decimal + u"50"_s;
    if (!group.isNull())
        example += u" o 1"_s + group + u"234"_s + decimal + u"50"_s;
    return u"Escribalo así: "_s + example + u"."_s;
}

std::optional<Money> TypedAmount::parse(const QString &input, const QLocale &locale, QString *error)
{
    const QString text = input.trimmed();
    const auto refuse = [&] {
        *error = u"El valor \"%1\" no es un numero valido. "_s.arg(text.left(MaxLength)) +
                 howToType(locale);
        return std::nullopt;
    };
    if (text.isEmpty() || text.size() > MaxLength || !asciiOnly(text))
        return refuse();
    QString body = text;
    QString sign;
    if (body.startsWith(u'-') || body.startsWith(u'+')) {
        sign = body.left(1);
        body.remove(0, 1);
    }
    const QChar decimal = locale.decimalPoint().at(0);
    const QChar group =
        locale.groupSeparator().isEmpty() ? QChar(u'\0') : locale.groupSeparator().at(0);
    QString plain;
    QString local;
    // The contains check means the plain reading takes no commas at all, so "1,234" can only be
    // read the locale's way.
    const bool plainReading = readGrouped(body, u',', u'.', &plain) && !body.contains(u',');
    const bool localReading =
        !group.isNull() && group.unicode() < 0x80 && readGrouped(body, group, decimal, &local);
    // Where the comma groups thousands, "1,234.50" is the locale's own and
    // reads the same as its plain form.
    QString chosen;
    if (plainReading && localReading) {
        Money a;
        Money b;
        // Under es_ES, "1.234" reads as 1.234 plainly but as 1234 locally, so it is refused, while
        // "1234" reads alike both ways.
        if (!Money::fromString(plain, &a) || !Money::fromString(local, &b) || a != b)
            return refuse();
        chosen = plain;
    } else if (plainReading) {
        chosen = plain;
    } else if (localReading) {
        chosen = local;
    } else {
        return refuse();
    }
    Money value;
    // The sign is put back only after a reading is chosen, e.g. "-1.234,50" under es_ES becomes
    // "-1234.50".
    if (!Money::fromString(sign + chosen, &value))
        return refuse();
    return value;
}

} // namespace quendra
