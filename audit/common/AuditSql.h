#pragma once

#include <QString>

namespace quendra::auditsql {

// The names of the users who created (NOM1_USR) and last changed (NOM2_USR)
// a row of `table`, joined as outer joins so rows without a user stay.
QString userNameColumns();
QString userNameJoins(const QString &table);

// A product's code, display name and unit symbol (IDN_PDT, PDT_FAC,
// SBL_PDT) for the product column given.
QString productColumns();
QString productJoins(const QString &productColumn);

// One statement with the values it binds, in order; `order` are the columns
// its rows are listed by (the last one unique), for grids that page.
struct Statement
{
    QString sql;
    QVariantList binds;
    QStringList order = {};
};

// "a AND b", skipping empty parts.
QString allOf(const QStringList &conditions);

} // namespace quendra::auditsql
