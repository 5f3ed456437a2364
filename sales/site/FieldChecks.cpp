/*
 * Checks text typed into form fields and words the messages for failures. A blank birthday and an
 * empty e-mail count as valid, so only values that were filled in are checked.
 */
#include "FieldChecks.h"

#include <QDate>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quendra {

bool FieldChecks::birthdayValid(const QString &text)
{
    // Text without any letter or digit, only spaces or separators, counts as unfilled.
    if (isBlank(text))
        return true;
    // The day comes first and the month second. For example, "31/04" becomes QDate(2000, 4, 31),
    // which is invalid, so the check fails.
    static const QRegularExpression form(u"^(\\d{2})/(\\d{2})$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    // A leap year, so 29/02 is a birthday like any other.
    return QDate(2000, m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

bool FieldChecks::emailValid(const QString &text)
{
    if (text.isEmpty())
        return true;
    static const QRegularExpression form(u"^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"_s);
    return form.match(text).hasMatch();
}

bool FieldChecks::isBlank(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool FieldChecks::digitsOnly(const QString &text)
{
    // An empty string does not count as digits only.
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString FieldChecks::badBirthday()
{
    return u"La Fecha de Nacimiento debe tener la forma DD/MM, con un dia y un mes validos"_s;
}

QString FieldChecks::badEmail(const QString &text)
{
    return u"El E-Mail \"%1\" no es valido (ejemplo: nombre@dominio.com)"_s.arg(text);
}

QString FieldChecks::incomplete(const QString &caption)
{
    return u"El campo %1 esta incompleto"_s.arg(caption);
}

} // namespace quendra
