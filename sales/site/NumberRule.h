#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace quendra {

// What a number field of the settings takes, read from the typed text into the
// value its column stores; a refusal names the field and the range.
struct NumberRule
{
    enum class Kind {
        Percent, // 0 … 100 with decimals (tax, a percentage surcharge)
        Money,   // 0 or more, four decimals kept
        Rate,    // an exchange rate: more than 0
        Whole,   // digits only, minimum … maximum (minutes, codes, ports)
    };

    QString caption; // "%ITBIS"
    Kind kind = Kind::Money;
    qint64 minimum = 0; // Whole only
    qint64 maximum = 0;

    // The value to store, or nullopt with the message in *error.
    std::optional<QVariant> read(const QString &text, const QLocale &locale, QString *error) const;
    // A stored value as the field shows it.
    QString show(const QVariant &stored) const;
};

} // namespace quendra
