#pragma once

#include <QString>
#include <QVariantList>

namespace quendra {

// Which products a stock figure covers: those offered in lists and counts
// (APL_PDT = 1), all of them, or one.
enum class StockProducts { Listed, All, One };

// A statement with the values it binds, in order.
struct StockStatement
{
    QString sql;
    QVariantList binds;
};

} // namespace quendra
