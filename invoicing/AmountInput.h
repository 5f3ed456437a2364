#pragma once

#include "Rate.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace quendra::invoicing {

// Typed quantities, prices, percentages and payments: numbers only, in the
// workstation's notation ("1.234,50" where the comma is the decimal mark) or in
// plain notation ("1234.50"). A refusal says why in `error`.
struct AmountInput
{
    // Largest amount a field takes: far below what a total can overflow.
    static constexpr std::int64_t MaxAmountUnits = 99'999'999'999'999; // 9,999,999,999.9999

    static std::optional<Money> money(const QString &text, const QLocale &locale, QString *error);
    // A percentage from 0 to 100 (discounts, tax).
    static std::optional<Rate> percentage(const QString &text, const QLocale &locale,
                                          QString *error);
    // A whole quantity from 1 to `maximum`.
    static std::optional<int> quantity(const QString &text, int maximum, QString *error);
};

} // namespace quendra::invoicing
