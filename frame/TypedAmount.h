#pragma once

#include "Money.h"

#include <QLocale>
#include <optional>

namespace quendra {

// An amount as a person types it: ASCII digits, at most one decimal mark,
// group separators only where they group thousands, no exponent, and short.
// The locale's notation ("1,234.50" under es_DO, "1.234,50" under es_ES) and
// the plain one ("1234.50") are both taken, but a text the two would read as
// different amounts ("1.234" where the comma is the decimal mark) is refused,
// as is anything else, with a message that shows how to type it.
class TypedAmount
{
public:
    // Longer than any amount a field takes (9,999,999,999.9999 grouped).
    static constexpr qsizetype MaxLength = 24;

    static std::optional<Money> parse(const QString &text, const QLocale &locale, QString *error);
    // "Escribalo así: ..." with the locale's own example.
    static QString howToType(const QLocale &locale);
};

} // namespace quendra
