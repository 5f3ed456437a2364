#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace quendra {

// The warning a keypad shows when a product whose stock is checked goes on a
// line. The line stays on the order either way.
class StockWarning
{
public:
    enum class Level { Enough, AtMinimum, None };

    // None at or below zero; AtMinimum above zero up to the minimum.
    static Level levelOf(int stock, int minimum);
    // The message for a level; empty for Enough.
    static QString message(Level level);
    // The product's stock on the date (the suite's one stock figure) against
    // its minimum.
    static Level check(const QSqlDatabase &db, int productId, int minimum, const QDate &date);
};

} // namespace quendra
