#pragma once

#include <QString>
#include <optional>

namespace quendra {

// A fiscal receipt number in one of the forms the tax authority issues. The
// form is recognised from the text alone and every number keeps its own form:
// a sequence is expanded, stored and printed in the form its first number has.
class ReceiptNumber
{
public:
    enum class Form {
        Long,       // 19: a letter, ten prefix digits (the type in 10-11), an 8-digit serial
        Series,     // 11: a letter, the two-digit type, an 8-digit serial (B0100000001)
        Electronic, // 13: "E", the two-digit type, a 10-digit serial (E310000000001)
    };

    // The number typed or stored, blanks around it ignored and its letter taken
    // in upper case; nothing when the text has none of the three forms.
    static std::optional<ReceiptNumber> parse(const QString &text);

    Form form() const { return m_form; }
    QString text() const;
    // Everything before the serial: the part every number of a sequence shares.
    const QString &prefix() const { return m_prefix; }
    // The two digits that tell the receipt type.
    QString typeCode() const;
    qint64 serial() const { return m_serial; }
    int serialWidth() const { return serialWidth(m_form); }
    // The largest serial the form's digits hold.
    qint64 lastSerial() const;

    // The number `steps` places on in the same series; nothing when its serial
    // would not fit the serial's digits (never wrapped, never widened).
    std::optional<ReceiptNumber> advanced(qint64 steps) const;

    // The two type digits numbers of `form` carry for a receipt type
    // (NCF_TIP.ID_TNCF); empty for a type no number of that form is issued for.
    static QString typeCodeFor(Form form, int receiptType);
    bool isOfType(int receiptType) const { return typeCode() == typeCodeFor(m_form, receiptType); }

private:
    ReceiptNumber(Form form, QString prefix, qint64 serial);
    static int serialWidth(Form form);

    Form m_form;
    QString m_prefix;
    qint64 m_serial;
};

} // namespace quendra
