/*
 * Parses, formats and steps fiscal receipt numbers in three fixed-length forms. parse takes the
 * form from the text's length and splits it into a prefix and a numeric serial. text, advanced and
 * lastSerial all use the form's serial width, so a number keeps its form. A static table maps
 * receipt types to each form's two type digits.
 */
#include "ReceiptNumber.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

bool isAsciiDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

struct TypeCodes
{
    int receiptType;
    const char16_t *printed;    // long and series forms
    const char16_t *electronic; // electronic form
};

// Consumer, tax credit, government and special-regime receipts as the tax
// authority numbers them.
constexpr std::array<TypeCodes, 4> Codes = {{
    {1, u"02", u"32"},
    {2, u"01", u"31"},
    {3, u"15", u"45"},
    {4, u"14", u"44"},
}};

} // namespace

ReceiptNumber::ReceiptNumber(Form form, QString prefix, qint64 serial)
    : m_form(form), m_prefix(std::move(prefix)), m_serial(serial)
{
}

int ReceiptNumber::serialWidth(Form form)
{
    return form == Form::Electronic ? 10 : 8;
}

std::optional<ReceiptNumber> ReceiptNumber::parse(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QChar letter = text.front().toUpper();
    // The first character must be an ASCII letter after upper-casing, and every later character
    // must be an ASCII digit.
    if (letter < u'A' || letter > u'Z' || !isAsciiDigits(QStringView(text).mid(1)))
        return std::nullopt;
    Form form;
    // The length alone decides the form. A length of 13 is accepted only with the letter E.
    switch (text.size()) {
    case 19:
        form = Form::Long;
        break;
    case 11:
        form = Form::Series;
        break;
    case 13:
        if (letter != u'E')
            return std::nullopt;
        form = Form::Electronic;
        break;
    default:
        return std::nullopt;
    }
    // Example: "B0100000001" is 11 long, less 8 gives 3, so the prefix is "B01" and the serial is
    // 1.
    const qsizetype prefixLength = text.size() - serialWidth(form);
    return ReceiptNumber(form, letter + text.mid(1, prefixLength - 1),
                         text.mid(prefixLength).toLongLong());
}

QString ReceiptNumber::text() const
{
    // The serial is zero-padded to the form's width, so text() rebuilds the upper-cased input.
    return m_prefix + u"%1"_s.arg(m_serial, serialWidth(), 10, QChar(u'0'));
}

QString ReceiptNumber::typeCode() const
{
    // Long numbers carry the type after the letter and eight more prefix digits. The other forms
    // carry it right after the letter.
    return m_prefix.mid(m_form == Form::Long ? 9 : 1, 2);
}

qint64 ReceiptNumber::lastSerial() const
{
    // The result is 10^width − 1: 99 999 999 for 8 digits and 9 999 999 999 for 10.
    qint64 last = 1;
    for (int i = 0; i < serialWidth(); ++i)
        last *= 10;
    return last - 1;
}

std::optional<ReceiptNumber> ReceiptNumber::advanced(qint64 steps) const
{
    // The bound is written as a subtraction so that m_serial + steps cannot overflow.
    if (steps < 0 || steps > lastSerial() - m_serial)
        return std::nullopt;
    return ReceiptNumber(m_form, m_prefix, m_serial + steps);
}

QString ReceiptNumber::typeCodeFor(Form form, int receiptType)
{
    // A receipt type missing from the table gives an empty string, which no parsed type code
    // equals.
    for (const TypeCodes &codes : Codes) {
        if (codes.receiptType == receiptType)
            return QString::fromUtf16(form == Form::Electronic ? codes.electronic : codes.printed);
    }
    return {};
}

} // namespace quendra
